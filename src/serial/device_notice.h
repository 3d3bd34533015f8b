// The line on the second prompt line that names an open port whose device is missing or
// failing: "GPS PORT COM1 /dev/ttyUSB0: No such file or directory", or a network source that
// is not streaming: "RTCM caster:2101/MOUNT: Connection refused; retry in 4 s".
#pragma once

#include <string>

struct Vestor;

// The line for the first open port (GPS before RTCM) whose device is not answering or has a
// problem to report; empty when every open port's device answers. At most 78 characters: a
// long device path is shortened from its start.
std::string device_notice_text(Vestor& v);
