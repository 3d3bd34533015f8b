// The receiver watchdog's state (shell/watchdog.h runs it).
#pragma once

#include <cstdint>

struct WatchdogState {
  bool enabled = false;
  // 0 waiting for navigation, 1 navigating, 2 lost navigation, 3 counting down.
  int state = 0;
  uint16_t timeout = 30;    // seconds
  uint16_t countdown = 0;   // whole seconds left, as shown
  bool arm = true;          // the countdown's deadline is set on its first step
  double deadline = 0.0;    // wall clock, seconds
};
