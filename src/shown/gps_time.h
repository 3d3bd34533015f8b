// The GPS time of week with eight significant digits, shared by the navigation and channel
// pages and the extraction lines.
#pragma once

#include <cstdint>

struct Vestor;

struct GpsTimeOfWeek {
  double seconds;  // whole seconds plus the nanoseconds truncated to the shown precision
  int precision;   // decimals shown: 8 minus the digits of the whole seconds, at least 0
};

GpsTimeOfWeek gps_time_of_week(uint32_t seconds, uint32_t nanoseconds);

// GPSSEC (row 3, column 35) and GPSNSEC (row 4, column 35).
void show_gps_time(Vestor& v, const GpsTimeOfWeek& t, uint32_t nanoseconds);
