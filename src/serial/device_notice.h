// The line on the second prompt line about the ports' devices: a port whose device is missing,
// failing or cannot run its baud rate ("GPS PORT COM1 /dev/ttyUSB0: No such file or
// directory"), a network RTCM source that is not streaming ("RTCM caster:2101/MOUNT:
// Connection refused; retry in 4 s"), a port waiting on a COM number that names no device,
// and otherwise the device the GPS port is on ("GPS PORT COM1 /dev/ttyUSB0").
#pragma once

#include <string>

struct Vestor;

// The line for the first port (GPS before RTCM) with a problem to report; with none, the GPS
// port's device while it is open; empty when both ports are closed and nothing is wrong. At
// most 78 characters: a long device path is shortened from its start.
std::string device_notice_text(Vestor& v);
