// The message counter table shown in the menu area while the menu is hidden.
#pragma once

#include <array>
#include <cstdint>

#include "console/seen_painting.h"
#include "vestor.h"

// The table's first row of counters and the last row it writes: rows 40-43 hold the status
// fields and the prompt lines, so a table with more non-zero counters than rows 3-39 is cut
// off there instead of running into them or scrolling the screen.
constexpr int kCounterTableFirstRow = 3;
constexpr int kCounterTableLastRow = 39;

// Paints "DTIME" with the run's elapsed seconds and one row per non-zero counter of the selected
// protocol's list and the common list. Writes nothing while the menu is shown or the raw byte
// view is on.
void show_counter_table(Vestor& v);
// The common counters, in the order of their rows: HCSUM, DCSUM, BUFOV, SYNER.
inline std::array<uint32_t, 4> common_counts(const DisplayState& d) {
  return {d.hcsum, d.dcsum, d.bufov, d.syner};
}

// Paints the table from what the last marking kept.
void paint_seen_counters(Vestor& v);
// The same after a frame: the counters and the elapsed time of this moment are painted when
// the screen is next looked at. Inline: every frame marks it.
// True while a built-in test page fills the screen (and its columns 61-80): the table waits.
inline bool test_page_showing(const Vestor& v) {
  return v.korvane.bit_wait || v.pages.test_results_waiting;
}
inline void mark_counter_table(Vestor& v) {
  if (v.shell.screen_never_seen || v.shell.raw_byte_view || v.shell.menu_shown ||
      test_page_showing(v))
    return;
  SeenCounters& s = v.pages.seen_counters;
  s.common = common_counts(v.display);
  s.protocol = v.shell.protocol;
  s.pending = true;
  paint_when_seen(v, paint_seen_counters);
}
// Sets every message counter to 0, the common ones and those without a row included.
void clear_message_counters(Vestor& v);
