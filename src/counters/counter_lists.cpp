#include "counters/counter_lists.h"

#include <algorithm>

#include "console/seen_painting.h"
#include "vestor.h"

namespace {

constexpr int kTalvexQuerySlot = 46;
constexpr int kTalvexLogSlot = 47;
constexpr int kKorvaneNoackSlot = 28;

template <size_t N>
uint32_t* find_number(std::array<uint32_t, N>& counters, const std::array<CounterRow, N>& rows,
                      int number) {
  if (number <= 0) return nullptr;
  for (size_t i = 0; i < N; ++i)
    if (rows[i].number == number) return &counters[i];
  return nullptr;
}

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

constexpr std::array<CounterRow, kKorvaneCounterSlots> kKorvaneCounterRows{{
    {"101  ", 101, true}, {"102  ", 102, true}, {"103  ", 103, true}, {"104  ", 104, true},
    {"105  ", 105, true}, {"106  ", 106, true}, {"107  ", 107, true}, {"111  ", 111, true},
    {"112  ", 112, true}, {"113  ", 113, true}, {"117  ", 117, true}, {"152  ", 152, true},
    {"153  ", 153, true}, {"201  ", 201, true}, {"202  ", 202, true}, {"203  ", 203, true},
    {"204  ", 204, true}, {"205  ", 205, true}, {"206  ", 206, true}, {"207  ", 207, true},
    {"208  ", 208, true}, {"209  ", 209, true}, {"210  ", 210, true}, {"211  ", 211, true},
    {"213  ", 213, true}, {"217  ", 217, true}, {"2309 ", 2309, true}, {"2319 ", 2319, true},
    {"NOACK", 0, true},
}};

constexpr std::array<CounterRow, kNmeaCounterSlots> kNmeaCounterRows{{
    {"ALM  ", 0, true}, {"GGA  ", 0, true}, {"GLL  ", 0, true}, {"GSA  ", 0, true},
    {"GSV  ", 0, true}, {"RMC  ", 0, true}, {"VTG  ", 0, true}, {"ZDA  ", 0, true},
    {"ALT  ", 0, true}, {"BIT  ", 0, true}, {"COM  ", 0, true}, {"DGP  ", 0, true},
    {"INIT ", 0, true}, {"LOG  ", 0, true}, {"ZCH  ", 0, true}, {"ERR  ", 0, true},
    {"RID  ", 0, true}, {"Q    ", 0, true}, {"FTST ", 0, true}, {"GEN  ", 0, true},
    {"IBIT ", 0, true}, {"ICOM ", 0, true}, {"IDGP ", 0, true}, {"ILOG ", 0, true},
    {"IPRO ", 0, true}, {"NCSUM", 0, true},
}};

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
  for (size_t i = 0; i < kNmeaCounterRows.size(); ++i)
    if (trimmed(kNmeaCounterRows[i].label) == name) return &d.nmea[i];
  return nullptr;
}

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
void count_korvane_frame(Vestor& v, int number) { bump(korvane_counter(v.display, number)); }
void count_korvane_noack(Vestor& v) { bump(&v.display.korvane[kKorvaneNoackSlot]); }
void count_nmea_frame(Vestor& v, std::string_view name) { bump(nmea_counter(v.display, name)); }
