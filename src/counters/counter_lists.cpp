/*
 * Finds the counter that belongs to a message number or label and adds to it. The lookups return a
 * pointer into DisplayState, or null for something unlisted, which bump ignores. Counts made
 * outside a frame's dispatch go through bump_outside_frame, which may paint first; the two
 * dispatch counts call bump directly.
 */
#include "counters/counter_lists.h"

#include <algorithm>

#include "console/seen_painting.h"
#include "vestor.h"

namespace {

// These rows have number 0 and cannot be found by number, so their positions are fixed here and
// checked by the assertions below.
constexpr int kTalvexQuerySlot = 46;
constexpr int kTalvexLogSlot = 47;
constexpr int kKorvaneNoackSlot = 28;

template <size_t N>
uint32_t* find_number(std::array<uint32_t, N>& counters, const std::array<CounterRow, N>& rows,
                      int number) {
  // Without this, number 0 would match the NOACK row, whose number is also 0.
  if (number <= 0) return nullptr;
  for (size_t i = 0; i < N; ++i)
    if (rows[i].number == number) return &counters[i];
  return nullptr;
}

// The view points into the label itself, so nothing is copied.
std::string_view trimmed(const char* label) {
  std::string_view s(label);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void bump(uint32_t* counter) {
  if (counter != nullptr) ++*counter;  // unsigned: wraps to 0 after 4,294,967,295
}

// A counter table waiting to be painted shows the counts of the frame that marked it, and it
// paints the live counters: a count that no marking follows paints it first.
void bump_outside_frame(Vestor& v, uint32_t* counter) {
  if (v.pages.seen_counters.pending) paint_seen_fields(v);
  bump(counter);
}

}  // namespace

// Moving a row in a list stops the build here, where otherwise a fixed slot would count under
// another label.
static_assert(std::string_view(kTalvexCounterRows[kTalvexQuerySlot].label) == "QUERY");
static_assert(std::string_view(kTalvexCounterRows[kTalvexLogSlot].label) == "LOG  ");
static_assert(std::string_view(kKorvaneCounterRows[kKorvaneNoackSlot].label) == "NOACK");

uint32_t* talvex_counter(DisplayState& d, int number) {
  int slot = talvex_counter_slot(number);
  return slot < 0 ? nullptr : &d.talvex[static_cast<size_t>(slot)];
}

uint32_t* korvane_counter(DisplayState& d, int number) {
  return find_number(d.korvane, kKorvaneCounterRows, number);
}

uint32_t* nmea_counter(DisplayState& d, std::string_view name) {
  // The comparison is exact in case and ignores only the label's padding: "GGA" finds "GGA  ".
  for (size_t i = 0; i < kNmeaCounterRows.size(); ++i)
    if (trimmed(kNmeaCounterRows[i].label) == name) return &d.nmea[i];
  return nullptr;
}

// An unlisted number adds nothing, but a waiting counter table is still painted.
void count_talvex_message(Vestor& v, int number) {
  bump_outside_frame(v, talvex_counter(v.display, number));
}
void count_talvex_query(Vestor& v) { bump_outside_frame(v, &v.display.talvex[kTalvexQuerySlot]); }
void count_talvex_log(Vestor& v) { bump_outside_frame(v, &v.display.talvex[kTalvexLogSlot]); }
void count_korvane_message(Vestor& v, int number) {
  bump_outside_frame(v, korvane_counter(v.display, number));
}
void count_nmea(Vestor& v, std::string_view name) { bump_outside_frame(v, nmea_counter(v.display, name)); }

void count_talvex_frame(Vestor& v, int number) { bump(talvex_counter(v.display, number)); }
void count_korvane_noack(Vestor& v) { bump(&v.display.korvane[kKorvaneNoackSlot]); }
