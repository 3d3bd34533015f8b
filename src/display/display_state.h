// State of the data presentation subsystem: the message counters shown in the counter table.
#pragma once

#include <array>
#include <cstdint>

// Counter slots per list, in the table's order (see display/counter_lists.h). The TALVEX list
// ends with two slots that have no row: messages 1180 and 1221.
constexpr int kTalvexCounterSlots = 50;
constexpr int kKorvaneCounterSlots = 29;
constexpr int kNmeaCounterSlots = 26;

struct DisplayState {
  // Unsigned 32-bit counters; each wraps from 4,294,967,295 to 0.
  std::array<uint32_t, kTalvexCounterSlots> talvex{};
  std::array<uint32_t, kKorvaneCounterSlots> korvane{};
  std::array<uint32_t, kNmeaCounterSlots> nmea{};
  // Common counters, shown after each list.
  uint32_t hcsum = 0;  // binary frames with a bad header
  uint32_t dcsum = 0;  // binary frames with a bad data checksum
  uint32_t bufov = 0;  // binary frame buffer overflows
  uint32_t syner = 0;  // NMEA synchronisation errors
};
