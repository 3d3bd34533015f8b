// What the display pages keep between messages (status texts, counts, the W counter).
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "binproto/nav_records.h"
#include "console/protocol_mode.h"
#include "display/display_state.h"
#include "files/datum_state.h"

// The temperature model of the frequency standard, set by every 1102 shown; the
// frequency-standard store reads it.
struct TemperatureModel {
  double reference_temperature = 0.0;
  double slope_per_count = 0.0;
  int reference_count = 0;
};

// What a message's fields show, kept from its latest frame for painting when seen
// (console/seen_painting.h).
struct SeenSolution1000 {
  Record1000 rec;
  InvalidFlags invalid;
  TypeFlags type;
  bool utc_seen = false;
  int filtered = 0;
  // WCNT's counts before this message (the share is worked out when painted).
  uint32_t w_counter = 0;
  uint32_t nav_1000_shown = 0;
};
// The words of a message's latest frame (word 1 first) for a page that only shows them:
// decoded when painted, not for every frame. `size` is the length of the frame's view, at
// most the words kept; words past it read as 0, as they do from the frame.
constexpr size_t kSeenFrameWords = 14 + 3 * kChannelCount;  // 1002 and 1003 end at word 50
struct SeenFrameWords {
  std::array<uint16_t, kSeenFrameWords> words{};
  size_t size = 0;
};
// The counter table paints the live message counters and the elapsed time of its painting;
// only the common counters, which the frame collectors raise before they report an error and
// without marking the table, are kept from the frame that marked it.
struct SeenCounters {
  std::array<uint32_t, 4> common{};  // HCSUM, DCSUM, BUFOV, SYNER
  ProtocolMode protocol = TalvexBinary;
  bool pending = false;  // marked and not yet painted
};

// The sines and cosines of the reference position's latitude and longitude, kept while the
// reference stays the same (display/position_offsets.h); NaN before the first use.
struct ReferenceTrig {
  double latitude = std::numeric_limits<double>::quiet_NaN();
  double longitude = std::numeric_limits<double>::quiet_NaN();
  double sin_lat = 0, cos_lat = 0, sin_lon = 0, cos_lon = 0;
};

struct PageState {
  // Navigation status text ("  NAV", " DGPS", "  ACQ") of the last 1000; empty before the
  // first. The receiver watchdog reads it.
  char navigation_status_text[6] = "";
  // Channels whose V flag was set in the last 1002. The receiver watchdog reads it.
  int tracked_channel_count = 0;

  // Messages 1000 with the W solution-type bit set, and all messages 1000 shown, both since
  // start-up; WCNT is their ratio.
  uint32_t w_counter = 0;
  uint32_t nav_1000_shown = 0;

  // Whether the last fix failed the navigation filter. The fixes seen and passed are the
  // extraction's total and accepted solution counts (ShellState).
  int filtered = 0;

  // UTC time of day from message 1108 (the dispatcher runs the countdown down on each 1000
  // and 1001 and sets it to 2 on each 1108): while the flag is on, the UTC field belongs to the
  // 1108 page; the countdown ends it when no 1108 came within two navigation messages.
  bool utc_seen = false;
  int utc_countdown = 0;

  TemperatureModel temperature;
  // The built-in test results fill the screen and wait for a key; the main loop waits for it.
  bool test_results_waiting = false;
  // Snapshots for painting when seen.
  uint32_t seen_time_tag = 0;
  SeenSolution1000 seen_1000;
  SeenFrameWords seen_1002;
  SeenFrameWords seen_1003;
  ReferenceTrig reference_trig;
  SeenCounters seen_counters;
};
