// F1, the time initialisation: the UTC date and time the operator confirms, from the PC's local
// date and time and the UTC offset, and the TALVEX binary command that sends them.
#pragma once

#include <optional>

#include "host/clock.h"

struct Vestor;

struct UtcDateTime {
  int minute = 0;
  int hour = 0;
  int day = 1;
  int month = 1;
  int year = 1980;
};

// The defaults offered: the local time with the offset added to the hour. A sum past 23 moves
// to the next day (February always has 28 days); a sum below 0 stays as it is.
UtcDateTime utc_defaults(const LocalDateTime& local, int utc_offset);

// The year sent for a year answer: 0-79 are 2000-2079, 80-99 are 1980-1999, 1980-2079 stand;
// any other answer gives nothing.
std::optional<int> accepted_year(int answer);

// Asks the UTC offset (kept, and saved by the key afterwards) and the minutes, hour, day, month
// and year; then "INITIALIZING RECEIVER TIME" and a second's pause. Nothing when a question
// was cancelled or the year was refused.
std::optional<UtcDateTime> ask_utc_time(Vestor& v);

// TALVEX binary: message 1200 with the date and time, validity bit 2.
void talvex_time_init(Vestor& v);
// KORVANE binary: message 201 with control word 0x0004 and the time in words 30-35.
void korvane_time_init(Vestor& v);
// Both NMEA protocols: the INIT sentence with the time (seconds 00) and the two-digit year.
void nmea_time_init(Vestor& v);
