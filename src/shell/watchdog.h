// The receiver watchdog: restarts a receiver that, after navigating, falls back to acquisition
// with no channel tracking and then stays without navigation for the configured time. Alt+W
// switches it on (asking the time-out) and off; the main loop shows its countdown at row 16,
// column 40 and runs one step a pass while it is on.
#pragma once

#include "shell/watchdog_state.h"

struct Vestor;

// Alt+W in TALVEX binary: on (state 0, armed, the time-out asked) or off (the countdown field
// blanked). A cancelled time-out leaves it off.
void toggle_watchdog(Vestor& v);

// The main loop's watchdog step: the countdown shown, then one step of the state machine.
void watchdog_pass(Vestor& v);
