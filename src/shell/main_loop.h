// The program's spine: start-up from the command line and settings, one pass of the main loop
// (at most one key and one byte), the loop itself, and shut-down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/protocol_mode.h"

struct Vestor;

// Start-up steps 1-9. Returns 0 when the loop may run; non-zero when the program must end
// before the screen is touched (a message has been written to the console stream `err`).
int startup(Vestor& v, const std::vector<std::string>& args);

// One pass of the main loop: housekeeping, at most one key, then at most one byte from the
// playback file or the GPS ring (the end of the playback file ends the playback here).
// Returns true when the pass handled a key or a byte.
bool main_loop_pass(Vestor& v);

// Runs passes until the quit flag is on, presenting the screen at least every 50 ms while
// busy, and waiting on input (a key, a serial byte, a stop) when a pass found nothing to do.
void run_main_loop(Vestor& v);

// Closes the ports, the capture, correction capture and extraction files, restores the cursor
// and gives the display back when start-up had taken it.
void shutdown(Vestor& v);

struct Host;
// The whole program on a host: start-up, the loop until the quit flag or a stop, shut-down. Returns the exit status.
// Options that end the program before the screen is set up (--help, --version, a file that
// cannot be created) are handled here and print to standard output or error.
// `demo_device`, when not empty, is the built-in receiver's device: the GPS port opens it for
// this run on COM1, in the protocol of the settings or the command line; `start_demo` is then
// called with that protocol to set the receiver speaking it.
int run_program(Host& host, const std::vector<std::string>& args,
                const std::string& demo_device = "",
                const std::function<void(ProtocolMode)>& start_demo = {});
