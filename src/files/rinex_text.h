// The text of RINEX 3.04 GPS observation and navigation files: header lines held to their
// columns (60 of contents, the label from column 61), epochs, observations and ephemeris
// records, and the GPS calendar they are dated in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/rinex_state.h"

struct GpsCalendar {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0.0;
};
// The calendar date and time of a GPS week and second of week (GPS time, no leap seconds).
GpsCalendar gps_calendar(int week, double seconds_of_week);

// A week as a receiver may give it, modulo 1024, made whole: the weeks from 2250 (February
// 2023) to 3273; a week of 1024 or more is taken as whole already.
int full_gps_week(int week);

// One header line: `contents` cut or padded to 60 columns, then the label.
std::string rinex_header_line(const std::string& contents, const char* label);

struct RinexObsHeader {
  std::string program, run_by, date;  // date as "yyyymmdd hhmmss UTC"
  std::string receiver_type, receiver_version;
  std::array<double, 3> approx_xyz{};  // metres, earth-fixed
  GpsCalendar first;
};
std::string rinex_obs_header(const RinexObsHeader& h);

struct RinexObservation {
  uint16_t prn = 0;
  double pseudo_range_m = 0, carrier_cycles = 0, doppler_hz = 0, cn0_dbhz = 0;
  bool lost_lock = false;  // the carrier's cycles start anew at this epoch
};
std::string rinex_epoch(const GpsCalendar& t, const std::vector<RinexObservation>& obs);

std::string rinex_nav_header(const std::string& program, const std::string& run_by,
                             const std::string& date, const GpsIonoUtc* iono_utc);
// One ephemeris record; `week` is the whole GPS week of its toe.
std::string rinex_nav_record(const GpsEphemeris& e, int week);
