/*
 * Steps a small state machine once per main loop pass, driven by the navigation status text and
 * the number of tracked channels. All its progress lives in v.watchdog, so a pass never waits.
 * Each pass shows the countdown the previous one left, then makes at most one change of state. A
 * restart leads back to state 0, so navigation must be seen again before another countdown can
 * begin.
 */
#include "shell/watchdog.h"

#include <cstdio>
#include <cstring>

#include "binproto/command_send.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "counters/counter_table.h"
#include "shell/receiver_restart.h"
#include "vestor.h"

namespace {

constexpr int kCountdownRow = 16;
constexpr int kCountdownCol = 40;
constexpr int16_t kDefaultTimeout = 30;

// The match is exact, including the two leading spaces in the texts passed here.
bool status_is(const Vestor& v, const char* text) {
  return std::strcmp(v.pages.navigation_status_text, text) == 0;
}

// A plain restart: counters cleared, the restart options cleared, 1303 sent.
void restart_receiver(Vestor& v) {
  clear_message_counters(v);
  v.bin.records.m1303 = {};
  v.bin.options.m1303 = {};
  send_talvex_command(v, 1303);
  restart_handling(v);
}

}  // namespace

void toggle_watchdog(Vestor& v) {
  WatchdogState& w = v.watchdog;
  w.enabled = !w.enabled;
  if (!w.enabled) {
    put_text_at(v, "      ", kCountdownRow, 36);
    return;
  }
  w.state = 0;
  w.arm = true;
  clear_prompt_line(v);
  int accepted = 0;
  int16_t timeout =
      enter_int(v, "Enter Timeout For WatchDog (seconds) -> ", kDefaultTimeout, accepted);
  clear_prompt_line(v);
  // The watchdog was already switched on above, so a cancelled prompt has to switch it off again.
  if (accepted == 0) {
    w.enabled = false;
    return;
  }
  w.timeout = static_cast<uint16_t>(timeout);
  w.countdown = w.timeout;
}

void watchdog_pass(Vestor& v) {
  WatchdogState& w = v.watchdog;
  if (!w.enabled) return;
  char text[8];
  std::snprintf(text, sizeof text, "%02hu", w.countdown);
  put_text_at(v, text, kCountdownRow, kCountdownCol);

  const double now = wall_clock_seconds(v);
  switch (w.state) {
    case 0:
      if (status_is(v, "  NAV")) w.state = 1;
      break;
    case 1:
      if (status_is(v, "  ACQ")) w.state = 2;
      break;
    case 2:
      // Losing navigation alone is not enough: while a channel still tracks, the machine returns
      // to waiting for navigation.
      if (v.pages.tracked_channel_count == 0) {
        w.arm = true;
        w.state = 3;
      } else {
        w.countdown = w.timeout;
        w.state = 0;
      }
      break;
    default:
      // The deadline is set once per countdown; set on every pass, it would keep moving ahead and
      // never expire.
      if (w.arm) {
        w.arm = false;
        w.deadline = now + w.timeout;
      }
      if (w.deadline < now) {
        restart_receiver(v);
        w.countdown = w.timeout;
        w.state = 0;
      } else {
        // The fraction is cut off: with a deadline of 130, a clock of 100.4 gives 29.
        w.countdown = static_cast<uint16_t>(w.deadline - now);
        if (status_is(v, "  NAV")) {
          w.countdown = w.timeout;
          w.state = 1;
        }
      }
      break;
  }
}
