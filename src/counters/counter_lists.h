// The message counter lists of the three protocol families and the counting entry points that
// message handlers and command senders call. A counter grows by one per message handled or sent.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "display/display_state.h"

struct Vestor;

// One row of a counter list: its 5-character label as shown and the message number it counts
// (0 for a row that counts something else, such as queries or checksum errors). A row that is
// not shown is counted and cleared but never appears in the table.
struct CounterRow {
  const char* label;
  int number;
  bool shown;
};

inline constexpr std::array<CounterRow, kTalvexCounterSlots> kTalvexCounterRows{{
    {"1000 ", 1000, true}, {"1001 ", 1001, true}, {"1002 ", 1002, true}, {"1003 ", 1003, true},
    {"1005 ", 1005, true}, {"1007 ", 1007, true}, {"1009 ", 1009, true}, {"1011 ", 1011, true},
    {"1012 ", 1012, true}, {"1040 ", 1040, true}, {"1071 ", 1071, true}, {"1100 ", 1100, true},
    {"1102 ", 1102, true}, {"1108 ", 1108, true}, {"1110 ", 1110, true}, {"1117 ", 1117, true},
    {"1130 ", 1130, true}, {"1135 ", 1135, true}, {"1136 ", 1136, true}, {"1160 ", 1160, true},
    {"1170 ", 1170, true}, {"1171 ", 1171, true}, {"1190 ", 1190, true}, {"1200 ", 1200, true},
    {"1208 ", 1208, true}, {"1210 ", 1210, true}, {"1211 ", 1211, true}, {"1212 ", 1212, true},
    {"1213 ", 1213, true}, {"1214 ", 1214, true}, {"1216 ", 1216, true}, {"1217 ", 1217, true},
    {"1219 ", 1219, true}, {"1220 ", 1220, true}, {"1240 ", 1240, true}, {"1270 ", 1270, true},
    {"1300 ", 1300, true}, {"1303 ", 1303, true}, {"1304 ", 1304, true}, {"1310 ", 1310, true},
    {"1317 ", 1317, true}, {"1330 ", 1330, true}, {"1331 ", 1331, true}, {"1351 ", 1351, true},
    {"1360 ", 1360, true}, {"1380 ", 1380, true}, {"QUERY", 0, true},     {"LOG  ", 0, true},
    {"1180 ", 1180, false}, {"1221 ", 1221, false},
}};

// The TALVEX slot of each message number from 1000 on (-1: no row), so that counting a frame
// looks its number up at once instead of walking the list.
namespace counter_lists_detail {
constexpr int kTalvexFirstNumber = 1000;
constexpr int kTalvexNumberSpan = 400;
inline constexpr auto kTalvexSlotOf = [] {
  std::array<int8_t, kTalvexNumberSpan> slot{};
  slot.fill(-1);
  for (size_t i = kTalvexCounterRows.size(); i-- > 0;) {  // the first row of a number wins
    int n = kTalvexCounterRows[i].number;
    if (n != 0) slot[static_cast<size_t>(n - kTalvexFirstNumber)] = static_cast<int8_t>(i);
  }
  return slot;
}();
static_assert(std::all_of(kTalvexCounterRows.begin(), kTalvexCounterRows.end(),
                          [](const CounterRow& r) {
                            return r.number == 0 || (r.number >= kTalvexFirstNumber &&
                                                     r.number < kTalvexFirstNumber + kTalvexNumberSpan);
                          }));
}  // namespace counter_lists_detail

// The slot of a TALVEX message number's counter in DisplayState::talvex, or -1 when the list
// has no such number. A constant expression, so that a table of messages can hold its slots.
constexpr int talvex_counter_slot(int number) {
  using namespace counter_lists_detail;
  if (number < kTalvexFirstNumber || number >= kTalvexFirstNumber + kTalvexNumberSpan) return -1;
  return kTalvexSlotOf[static_cast<size_t>(number - kTalvexFirstNumber)];
}
inline constexpr std::array<CounterRow, kKorvaneCounterSlots> kKorvaneCounterRows{{
    {"101  ", 101, true}, {"102  ", 102, true}, {"103  ", 103, true}, {"104  ", 104, true},
    {"105  ", 105, true}, {"106  ", 106, true}, {"107  ", 107, true}, {"111  ", 111, true},
    {"112  ", 112, true}, {"113  ", 113, true}, {"117  ", 117, true}, {"152  ", 152, true},
    {"153  ", 153, true}, {"201  ", 201, true}, {"202  ", 202, true}, {"203  ", 203, true},
    {"204  ", 204, true}, {"205  ", 205, true}, {"206  ", 206, true}, {"207  ", 207, true},
    {"208  ", 208, true}, {"209  ", 209, true}, {"210  ", 210, true}, {"211  ", 211, true},
    {"213  ", 213, true}, {"217  ", 217, true}, {"2309 ", 2309, true}, {"2319 ", 2319, true},
    {"NOACK", 0, true},
}};

// The slot of a KORVANE message number's counter in DisplayState::korvane, or -1 when the list
// has no such number. A constant expression, so that the dispatch table can hold its slots.
constexpr int korvane_counter_slot(int number) {
  if (number <= 0) return -1;
  for (size_t i = 0; i < kKorvaneCounterRows.size(); ++i)
    if (kKorvaneCounterRows[i].number == number) return static_cast<int>(i);
  return -1;
}
inline constexpr std::array<CounterRow, kNmeaCounterSlots> kNmeaCounterRows{{
    {"ALM  ", 0, true}, {"GGA  ", 0, true}, {"GLL  ", 0, true}, {"GSA  ", 0, true},
    {"GSV  ", 0, true}, {"RMC  ", 0, true}, {"VTG  ", 0, true}, {"ZDA  ", 0, true},
    {"ALT  ", 0, true}, {"BIT  ", 0, true}, {"COM  ", 0, true}, {"DGP  ", 0, true},
    {"INIT ", 0, true}, {"LOG  ", 0, true}, {"ZCH  ", 0, true}, {"ERR  ", 0, true},
    {"RID  ", 0, true}, {"Q    ", 0, true}, {"FTST ", 0, true}, {"GEN  ", 0, true},
    {"IBIT ", 0, true}, {"ICOM ", 0, true}, {"IDGP ", 0, true}, {"ILOG ", 0, true},
    {"IPRO ", 0, true}, {"NCSUM", 0, true},
}};

// The slot of an NMEA counter by its label without the padding ("GGA", "NCSUM"), or -1. A
// constant expression, so that the sentence table can hold its slots.
constexpr int nmea_counter_slot(std::string_view name) {
  for (size_t i = 0; i < kNmeaCounterRows.size(); ++i) {
    std::string_view label(kNmeaCounterRows[i].label);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    if (label == name) return static_cast<int>(i);
  }
  return -1;
}

// The counter of a TALVEX or KORVANE message number, or nullptr when the list has no such
// number.
uint32_t* talvex_counter(DisplayState& d, int number);
uint32_t* korvane_counter(DisplayState& d, int number);
// The NMEA counter of a label without its padding ("GGA", "Q", "NCSUM"), or nullptr.
uint32_t* nmea_counter(DisplayState& d, std::string_view name);

// Add 1 to a counter; a number or name that has no counter is ignored. These count what is sent
// and what no frame's marking of the counter table follows (a sentence with a bad checksum);
// a counter table waiting to be painted is painted first.
void count_talvex_message(Vestor& v, int number);
void count_talvex_query(Vestor& v);  // "QUERY": query header requests sent
void count_talvex_log(Vestor& v);    // "LOG  ": log requests sent by the log control dialog
void count_korvane_message(Vestor& v, int number);
void count_nmea(Vestor& v, std::string_view name);
// The same for the message a frame or sentence being dispatched carries: its dispatch ends by
// marking the counter table (display/counter_table.h), which then shows the count.
void count_talvex_frame(Vestor& v, int number);
void count_korvane_noack(Vestor& v);  // "NOACK": negative acknowledgements received
