// The message counter lists of the three protocol families and the counting entry points that
// message handlers and command senders call. A counter grows by one per message handled or sent.
#pragma once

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

extern const std::array<CounterRow, kTalvexCounterSlots> kTalvexCounterRows;
extern const std::array<CounterRow, kKorvaneCounterSlots> kKorvaneCounterRows;
extern const std::array<CounterRow, kNmeaCounterSlots> kNmeaCounterRows;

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
void count_korvane_frame(Vestor& v, int number);
void count_korvane_noack(Vestor& v);  // "NOACK": negative acknowledgements received
void count_nmea_frame(Vestor& v, std::string_view name);
