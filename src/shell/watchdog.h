// The receiver watchdog: restarts a receiver that, after navigating, falls back to acquisition
// with no channel tracking and then stays without navigation for the configured time. Alt+W
// switches it on (asking the time-out) and off; the main loop shows its countdown at row 16,
// column 40 and runs one step a pass while it is on.
#pragma once

#include <cstdint>

struct Vestor;

struct WatchdogState {
  bool enabled = false;
  // 0 waiting for navigation, 1 navigating, 2 lost navigation, 3 counting down.
  int state = 0;
  uint16_t timeout = 30;    // seconds
  uint16_t countdown = 0;   // whole seconds left, as shown
  bool arm = true;          // the countdown's deadline is set on its first step
  double deadline = 0.0;    // wall clock, seconds
};

// Alt+W in TALVEX binary: on (state 0, armed, the time-out asked) or off (the countdown field
// blanked). A cancelled time-out leaves it off.
void toggle_watchdog(Vestor& v);

// The main loop's watchdog step: the countdown shown, then one step of the state machine.
void watchdog_pass(Vestor& v);

// What every receiver restart is followed by (F11, Alt+R, the watchdog): a new run start time,
// the menu area blanked while the counter table shows, the screen repainted,
// "RESTARTING RECEIVER", the receive ring emptied and a one-second pause.
void restart_handling(Vestor& v);
