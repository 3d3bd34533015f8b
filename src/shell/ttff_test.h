// The time-to-first-fix test: `vestor --ttff=N [--start=KIND] [--timeout=S] [-C...] [-R...]`
// runs without the full screen on the configured GPS port (or the demo receiver). N times it
// sends the protocol's restart of the kind asked for (control/start_kinds.h; the plain reset
// by default) and waits for the first navigation fix the receiver reports after it: a report
// whose protocol flag says valid (TALVEX 1000 with no invalid flag, KORVANE 103 or 153 with a
// 2D, 3D or DGPS status, GGA with a fix quality of 1 or more), counted only once the receiver
// has reported no fix since the command, so that a fix from before the restart never counts.
// The time is the wall clock from the command's last byte handed to the port to the fix's
// report. A start with no fix within the time-out (300 s by default) is counted as failed
// and the test goes on. A line a start is printed as it ends, and while one runs a progress
// line when standard output is a terminal; at the end the summary, also written with the
// starts to "TTFF.TXT". Ctrl+C (SIGINT, SIGTERM, SIGHUP) ends it with the summary of the starts
// done; the ports and files are closed as after Q. -R records alongside.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/protocol_mode.h"

struct Host;

// True when the arguments ask for the test.
bool is_ttff_test(const std::vector<std::string>& args);

// Runs it on `host` (its serial devices real). `demo_device` and `start_demo` as for
// run_program. Returns 0 when every start found a fix, 1 when one did not, the test was
// stopped early, the GPS port does not answer or "TTFF.TXT" cannot be written, 2 for wrong
// arguments or a kind of start the protocol has not.
int run_ttff_test(Host& host, const std::vector<std::string>& args,
                  const std::string& demo_device = "",
                  const std::function<void(ProtocolMode)>& start_demo = {});
