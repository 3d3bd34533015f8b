#include "counters/counter_table.h"

#include <array>
#include <cstdio>
#include <span>
#include <type_traits>

#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "console/text_format.h"
#include "console/timing.h"
#include "counters/counter_lists.h"
#include "vestor.h"

namespace {

constexpr int kLabelCol = 62;
constexpr int kValueCol = 68;

constexpr const char* kCommonLabels[] = {"HCSUM", "DCSUM", "BUFOV", "SYNER"};
using CommonCounts = std::array<uint32_t, std::size(kCommonLabels)>;
static_assert(std::is_same_v<CommonCounts, decltype(common_counts(DisplayState{}))>);

// What one painting of the table shows.
struct TableCounts {
  ProtocolMode protocol;
  const DisplayState& lists;  // the counters of the protocols' lists
  CommonCounts common;
};

// The list of the selected protocol: its rows and their counters.
struct ChosenList {
  std::span<const CounterRow> rows;
  std::span<const uint32_t> counters;
};

ChosenList chosen_list(ProtocolMode protocol, const DisplayState& d) {
  switch (protocol) {
    case KorvaneBinary: return {kKorvaneCounterRows, d.korvane};
    case KorvaneNmea:
    case TalvexNmea: return {kNmeaCounterRows, d.nmea};
    case TalvexBinary: break;
  }
  return {kTalvexCounterRows, d.talvex};
}

// Calls write(text source, row) for each non-zero counter, in list order then the common list,
// with rows counting from the first table row and stopping at the last.
template <typename Write>
void for_each_shown_row(const TableCounts& t, Write write) {
  int row = kCounterTableFirstRow;
  ChosenList list = chosen_list(t.protocol, t.lists);
  for (size_t i = 0; i < list.rows.size() && row <= kCounterTableLastRow; ++i) {
    if (!list.rows[i].shown || list.counters[i] == 0) continue;
    write(list.rows[i].label, list.counters[i], row++);
  }
  for (size_t i = 0; i < t.common.size(); ++i) {
    if (row > kCounterTableLastRow) break;
    if (t.common[i] == 0) continue;
    write(kCommonLabels[i], t.common[i], row++);
  }
}

void paint_counter_table(Vestor& v, const TableCounts& t) {
  TextScreen& screen = v.host.screen;
  screen.set_text_color(v.config.colours.main_text);
  put_text_at(v, "DTIME", 1, kLabelCol);
  for_each_shown_row(t, [&](const char* label, uint32_t, int row) {
    put_text_at(v, label, row, kLabelCol);
  });

  screen.set_text_color(v.config.colours.main_data);
  char text[32];
  format_text(text, sizeof text, "  %8.3f", wall_clock_seconds(v) - v.shell.run_start_time);
  put_text_at(v, text, 1, kValueCol);
  for_each_shown_row(t, [&](const char*, uint32_t value, int row) {
    format_text(text, sizeof text, "%11lu", static_cast<unsigned long>(value));
    put_text_at(v, text, row, kValueCol);
  });
}

}  // namespace

// The list counters only grow between two frames' markings (a reset paints first), so the
// live ones are those of the latest frame.
void paint_seen_counters(Vestor& v) {
  SeenCounters& s = v.pages.seen_counters;
  s.pending = false;
  if (test_page_showing(v)) return;
  paint_counter_table(v, {s.protocol, v.display, s.common});
}

void show_counter_table(Vestor& v) {
  if (v.shell.raw_byte_view || v.shell.menu_shown || test_page_showing(v)) return;
  paint_counter_table(v, {v.shell.protocol, v.display, common_counts(v.display)});
}

void clear_message_counters(Vestor& v) {
  paint_seen_fields(v);  // a pending table shows the counters before the reset
  DisplayState& d = v.display;
  d.talvex.fill(0);
  d.korvane.fill(0);
  d.nmea.fill(0);
  d.hcsum = d.dcsum = d.bufov = d.syner = 0;
}
