// The command line: the single-letter options -C, -D, -R and -S, and the long options
// --comN=DEVICE, --list-ports, --help and --version, and the network options (--rtcm=,
// --ntrip-version=, --save-password, --share=, --share-commands).
#pragma once

#include "console/protocol_mode.h"

#include <string>
#include <vector>

struct Vestor;

// Continue with start-up; anything else is the exit status of a program that ends here.
constexpr int kRunProgram = -1;

// Looks at the long options before anything else happens. --help (or -h) and --version write
// their text to `out` and give 0; an unknown or malformed long option writes an error to `err`
// and gives 2; otherwise kRunProgram.
int check_long_options(const std::vector<std::string>& args, std::string& out, std::string& err);

// Applies --com1=DEVICE ... --com4=DEVICE to the COM number to device mapping. A device that
// is only good for this run (a pseudo-terminal, a controlling terminal) is used for the run and
// not put in the mapping that is saved. Returns true when the saved mapping changed.
bool apply_device_options(Vestor& v, const std::vector<std::string>& args);

// Applies -C, -D, -R and -S FILE in the order given (argument 0 is the program's name). Returns
// false when a capture file cannot be created; the console message is then in
// v.shell.console_text.
bool apply_command_line(Vestor& v, const std::vector<std::string>& args);

// True when the command line asks for the port listing: "--list-ports" scans /dev,
// "--list-ports=DIR" scans DIR in its place (for tests); `dev_dir` is then the folder.
bool list_ports_option(const std::vector<std::string>& args, std::string& dev_dir);

// The usage text of --help and -h.
const char* usage_text();

// The -C option that selects this protocol on COM1 ("-C1TN" for TALVEX NMEA).
std::string protocol_option(ProtocolMode protocol);
// True when the arguments ask for the usage (--help or -h).
bool asks_for_help(const std::vector<std::string>& args);
// The COM number to device mapping as --help shows it, one "  COMn DEVICE" line each.
std::string device_mapping_text(const Vestor& v);
