// `vestor --list-ports`: the serial devices of the machine, the COM number "vestor.ini" maps
// to each, and whether another program holds it.
#pragma once

#include <string>

struct Vestor;

// The device folder scanned by a plain --list-ports.
constexpr const char* kDeviceFolder = "/dev";

// The listing for the devices below `dev_dir`, with the COM mapping of "vestor.ini" in the
// working folder (read only; the defaults when there is none).
std::string port_listing(Vestor& v, const std::string& dev_dir);
