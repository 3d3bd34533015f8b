/*
 * Paints the non-zero message counters as a label column and a value column, under a line with the
 * elapsed run time. show_counter_table paints the live counters at once, while mark_counter_table
 * copies them and leaves the painting to paint_when_seen. Both end in paint_counter_table, which
 * walks the rows through for_each_shown_row once per column. The protocol in v.shell picks the
 * list, and the common counters follow it.
 */
#include "display/counter_table.h"

#include <cstdio>
#include <span>

#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "console/text_format.h"
#include "console/timing.h"
#include "display/counter_lists.h"
#include "vestor.h"

namespace {

constexpr int kLabelCol = 62;
constexpr int kValueCol = 68;

struct CommonRow {
  const char* label;
  uint32_t DisplayState::*counter;
};

constexpr CommonRow kCommonRows[] = {
    {"HCSUM", &DisplayState::hcsum},
    {"DCSUM", &DisplayState::dcsum},
    {"BUFOV", &DisplayState::bufov},
    {"SYNER", &DisplayState::syner},
};

// The list of the selected protocol: its rows and their counters.
struct ChosenList {
  std::span<const CounterRow> rows;
  std::span<const uint32_t> counters;
};

ChosenList chosen_list(const Vestor& v, const DisplayState& d) {
  switch (v.shell.protocol) {
    case KorvaneBinary: return {kKorvaneCounterRows, d.korvane};
    case KorvaneNmea:
    case TalvexNmea: return {kNmeaCounterRows, d.nmea};
    case TalvexBinary: break;
  }
  // TalvexBinary breaks out to here, and so would a protocol value without a case, so a list is
  // returned either way.
  return {kTalvexCounterRows, d.talvex};
}

// Calls write(text source, row) for each non-zero counter, in list order then the common list,
// with rows counting from the first table row and stopping at the last.
template <typename Write>
void for_each_shown_row(const Vestor& v, const DisplayState& d, Write write) {
  int row = kCounterTableFirstRow;
  ChosenList list = chosen_list(v, d);
  for (size_t i = 0; i < list.rows.size() && row <= kCounterTableLastRow; ++i) {
    // A skipped counter uses up no row, so the table has no gaps: counts of 5, 0 and 2 land on
    // rows 3 and 4.
    if (!list.rows[i].shown || list.counters[i] == 0) continue;
    write(list.rows[i].label, list.counters[i], row++);
  }
  for (const CommonRow& c : kCommonRows) {
    if (row > kCounterTableLastRow) break;
    uint32_t value = d.*c.counter;
    if (value == 0) continue;
    write(c.label, value, row++);
  }
}

void paint_counter_table(Vestor& v, const DisplayState& d, double elapsed) {
  TextScreen& screen = v.host.screen;
  screen.set_text_color(v.config.colours.main_text);
  put_text_at(v, "DTIME", 1, kLabelCol);
  // Labels and values are painted in separate passes to set each colour once. Both passes must
  // read the same unchanged counters, or a value would land beside the wrong label.
  for_each_shown_row(v, d, [&](const char* label, uint32_t, int row) {
    put_text_at(v, label, row, kLabelCol);
  });

  screen.set_text_color(v.config.colours.main_data);
  char text[32];
  format_text(text, sizeof text, "  %8.3f", elapsed);
  put_text_at(v, text, 1, kValueCol);
  for_each_shown_row(v, d, [&](const char*, uint32_t value, int row) {
    // Eleven columns hold the largest 32-bit count, 4294967295, with a leading blank.
    format_text(text, sizeof text, "%11lu", static_cast<unsigned long>(value));
    put_text_at(v, text, row, kValueCol);
  });
}

void paint_seen_counters(Vestor& v) {
  const SeenCounters& s = v.pages.seen_counters;
  paint_counter_table(v, s.counters, s.elapsed);
}

}  // namespace

void show_counter_table(Vestor& v) {
  if (v.shell.raw_byte_view || v.shell.menu_shown) return;
  paint_counter_table(v, v.display, wall_clock_seconds(v) - v.shell.run_start_time);
}

void mark_counter_table(Vestor& v) {
  if (v.shell.raw_byte_view || v.shell.menu_shown) return;
  SeenCounters& s = v.pages.seen_counters;
  // The copy fixes the counts and the time at this moment, so counting that goes on before the
  // painting doesn't alter them.
  s.counters = v.display;
  s.elapsed = wall_clock_seconds(v) - v.shell.run_start_time;
  paint_when_seen(v, paint_seen_counters);
}

void clear_message_counters(Vestor& v) {
  DisplayState& d = v.display;
  d.talvex.fill(0);
  d.korvane.fill(0);
  d.nmea.fill(0);
  // The run start time is left alone here, so DTIME runs on unless the caller also resets it.
  d.hcsum = d.dcsum = d.bufov = d.syner = 0;
}
