/*
 * Builds RINEX text as strings and leaves the writing to the caller. Every header line goes
 * through rinex_header_line, which holds the label to its column, and numbers are laid out in
 * fixed widths because the format is read by column. Epochs, the bulk of the output, are mostly
 * assembled by hand in character buffers, while headers and ephemeris records use printf formats.
 * Times of week become calendar dates through gps_calendar, which expects a whole week number, so
 * weeks cut to ten bits must pass through full_gps_week first. The functions keep no state between
 * calls.
 */
#include "files/rinex_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kWeek = 604800.0;

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void civil_from_days(int64_t z, int& y, int& m, int& d) {
  // Counts from 0000-03-01 instead of 1970-01-01. With years starting in March the leap day comes
  // last, so month lengths need no leap-year case. Day 3657, for example, becomes 723125.
  z += 719468;
  // An era is 400 years or 146097 days. The adjustment for negative z makes the division round
  // down, so doe stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era. For
  // day 3657, doe is 138737 and yoe is 379.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Five months from March span 153 days, which gives the month, March being 0, without a table.
  // For day 3657, doy 311 gives month 10 and day 6; January belongs to the next civil year, hence
  // 1980-01-06.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// The result is cut at 127 characters. Arguments travel through C varargs, so strings must be
// passed as C strings.
std::string format(const char* fmt, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, fmt, args...);
  return text;
}

// A number in the D19.12 form (or D12.4 and the like): the exponent letter D.
std::string d_number(double v, int width, int digits) {
  std::string s = format("%*.*E", width, digits, v);
  for (char& c : s)
    if (c == 'E') c = 'D';
  return s;
}

// `v` with three decimals, right-aligned in 14 columns (F14.3), written at `out` without
// printf: an epoch has a dozen lines of four. The last digit is rounded half to even on the
// scaled value, so a value a hair from a tie may end one thousandth from printf's.
void put_f14_3(char* out, double v) {
  // Two digits at a time from a table of "00" to "99".
  static constexpr auto kPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
      t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
  }();
  std::memset(out, ' ', 14);
  // The whole number is worked out in thousandths first, so a carry from rounding reaches the
  // integer part: 9.9996 becomes 10000 and prints as 10.000. The value must be finite for the
  // conversion to be defined.
  auto scaled = static_cast<uint64_t>(std::nearbyint(std::fabs(v) * 1000.0));
  // A small negative value that rounds to zero gets no minus sign: -0.0004 prints as 0.000.
  const bool negative = v < 0 && scaled != 0;
  const auto fraction = static_cast<unsigned>(scaled % 1000);
  uint64_t whole = scaled / 1000;
  out[13] = static_cast<char>('0' + fraction % 10);
  out[11] = kPairs[2 * (fraction / 10)];
  out[12] = kPairs[2 * (fraction / 10) + 1];
  out[10] = '.';
  // The integer part fills columns 9 down to 0, two digits at a time. For -1234.5, 34 goes to
  // columns 8-9, 12 to columns 6-7 and the sign to column 5. The tests on `at` keep writes inside
  // the buffer.
  int at = 9;
  while (whole >= 100 && at >= 1) {
    const auto pair = static_cast<size_t>(whole % 100);
    out[at--] = kPairs[2 * pair + 1];
    out[at--] = kPairs[2 * pair];
    whole /= 100;
  }
  if (whole >= 10 && at >= 1) {
    out[at--] = kPairs[2 * whole + 1];
    out[at--] = kPairs[2 * whole];
  } else if (at >= 0) {
    // One digit is left, or zero, so values below one keep their leading 0.
    out[at--] = static_cast<char>('0' + whole);
  }
  if (negative && at >= 0) out[at] = '-';
}

std::string padded(std::string s, size_t width) {
  // resize cuts as well as pads, so a long text cannot push the fields after it out of their
  // columns.
  s.resize(width, ' ');
  return s;
}

}  // namespace

GpsCalendar gps_calendar(int week, double seconds_of_week) {
  const double total = week * kWeek + seconds_of_week;
  // A time a hair before midnight is written as midnight's day, not as second 60.
  const auto days = static_cast<int64_t>(std::floor((total + 5e-8) / 86400.0));
  // When the tolerance above moved the time to the next day, the remainder is slightly negative:
  // 86399.99999996 seconds is taken as day 1 and about -0.00000004, which becomes 0.
  double in_day = std::max(0.0, total - static_cast<double>(days) * 86400.0);
  GpsCalendar c;
  civil_from_days(days + 3657, c.year, c.month, c.day);  // 1980-01-06 is day 3657
  c.hour = static_cast<int>(in_day / 3600.0);
  in_day -= c.hour * 3600.0;
  c.minute = static_cast<int>(in_day / 60.0);
  c.second = std::max(0.0, in_day - c.minute * 60.0);
  return c;
}

int full_gps_week(int week) {
  if (week >= 1024) return week;
  // Week 252 goes through 1276 to 2300, while 201 passes 2249 and ends at 3273.
  int w = week;
  while (w < 2250) w += 1024;
  return w;
}

std::string rinex_header_line(const std::string& contents, const char* label) {
  return padded(contents, 60) + label + "\n";
}

std::string rinex_obs_header(const RinexObsHeader& h) {
  std::string s;
  s += rinex_header_line(format("%9.2f%11s%-20s%-20s", 3.04, "", "OBSERVATION DATA", "G: GPS"),
                         "RINEX VERSION / TYPE");
  s += rinex_header_line(padded(h.program, 20) + padded(h.run_by, 20) + padded(h.date, 20),
                         "PGM / RUN BY / DATE");
  s += rinex_header_line("VESTOR", "MARKER NAME");
  s += rinex_header_line("NON_GEODETIC", "MARKER TYPE");
  s += rinex_header_line(padded("", 20) + padded("", 40), "OBSERVER / AGENCY");
  s += rinex_header_line(
      padded("", 20) + padded(h.receiver_type, 20) + padded(h.receiver_version, 20),
      "REC # / TYPE / VERS");
  s += rinex_header_line(padded("", 20) + padded("", 20), "ANT # / TYPE");
  s += rinex_header_line(
      format("%14.4f%14.4f%14.4f", h.approx_xyz[0], h.approx_xyz[1], h.approx_xyz[2]),
      "APPROX POSITION XYZ");
  s += rinex_header_line(format("%14.4f%14.4f%14.4f", 0.0, 0.0, 0.0), "ANTENNA: DELTA H/E/N");
  // The order of these codes is the order of the four values rinex_epoch writes on each satellite
  // line; change both together.
  s += rinex_header_line(format("G  %3d %3s %3s %3s %3s", 4, "C1C", "L1C", "D1C", "S1C"),
                         "SYS / # / OBS TYPES");
  s += rinex_header_line("DBHZ", "SIGNAL STRENGTH UNIT");
  s += rinex_header_line(
      format("%6d%6d%6d%6d%6d%13.7f%5s%3s", h.first.year, h.first.month, h.first.day, h.first.hour,
             h.first.minute, h.first.second, "", "GPS"),
      "TIME OF FIRST OBS");
  s += rinex_header_line(format("G %3s %8.5f", "L1C", 0.0), "SYS / PHASE SHIFT");
  s += rinex_header_line("", "END OF HEADER");
  return s;
}

std::string rinex_epoch(const GpsCalendar& t, const std::vector<RinexObservation>& obs) {
  std::string s;
  s.reserve(36 + obs.size() * 66);
  // The hand-made line has room for exactly four year digits and writes zeros for all decimals, so
  // other times go through printf.
  if (t.second == std::floor(t.second) && t.year >= 1000 && t.year <= 9999) {
    // Whole seconds, as the receiver's epochs are: the line put together without printf.
    char line[36];
    auto two = [&](int at, int value) {
      line[at] = static_cast<char>('0' + value / 10 % 10);
      line[at + 1] = static_cast<char>('0' + value % 10);
    };
    std::memset(line, ' ', sizeof line);
    line[0] = '>';
    line[21] = '.';
    std::memset(line + 22, '0', 7);
    line[31] = '0';  // epoch flag: fine
    line[35] = '\n';
    two(2, t.year / 100);
    two(4, t.year % 100);
    two(7, t.month);
    two(10, t.day);
    two(13, t.hour);
    two(16, t.minute);
    two(19, static_cast<int>(t.second));
    const auto n = static_cast<int>(obs.size());
    // Leading zeros of the satellite count are left blank, as %3d would do.
    line[32] = n >= 100 ? static_cast<char>('0' + n / 100 % 10) : ' ';
    line[33] = n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ';
    line[34] = static_cast<char>('0' + n % 10);
    s.append(line, 36);
  } else {
    s = format("> %4d %02d %02d %02d %02d%11.7f  %1d%3d\n", t.year, t.month, t.day, t.hour,
               t.minute, t.second, 0, static_cast<int>(obs.size()));
  }
  // A1, I2.2, then each observation F14.3 with its loss-of-lock and signal-strength columns
  // (blank on the code and the Doppler, no flags on the strength itself).
  constexpr size_t kLine = 3 + 3 * 16 + 14 + 1;
  for (const RinexObservation& o : obs) {
    char line[kLine];
    // Signal strength 1-9 from the carrier-to-noise figure, as the format maps it.
    const char ssi = static_cast<char>('0' + std::clamp(static_cast<int>(o.cn0_dbhz / 6.0), 1, 9));
    line[0] = 'G';
    line[1] = static_cast<char>('0' + o.prn / 10 % 10);
    line[2] = static_cast<char>('0' + o.prn % 10);
    const double values[4] = {o.pseudo_range_m, o.carrier_cycles, o.doppler_hz, o.cn0_dbhz};
    for (size_t k = 0; k < 4; ++k) put_f14_3(line + 3 + 16 * k, values[k]);
    // Each of the first three values is followed by two flag columns, making fields of 16. The
    // fourth has none, so the newline comes straight after its 14 columns.
    for (size_t k = 0; k < 3; ++k) {
      line[3 + 16 * k + 14] = k == 1 ? (o.lost_lock ? '1' : '0') : ' ';
      line[3 + 16 * k + 15] = ssi;
    }
    line[kLine - 1] = '\n';
    s.append(line, kLine);
  }
  return s;
}

std::string rinex_nav_header(const std::string& program, const std::string& run_by,
                             const std::string& date, const GpsIonoUtc* u) {
  std::string s;
  s += rinex_header_line(format("%9.2f%11s%-20s%-20s", 3.04, "", "N: GNSS NAV DATA", "G: GPS"),
                         "RINEX VERSION / TYPE");
  s += rinex_header_line(padded(program, 20) + padded(run_by, 20) + padded(date, 20),
                         "PGM / RUN BY / DATE");
  // Null means no ionosphere and UTC parameters were decoded; their lines are then left out, not
  // filled with zeros.
  if (u != nullptr) {
    std::string a = "GPSA ", b = "GPSB ";
    for (size_t k = 0; k < 4; ++k) {
      a += d_number(u->alpha[k], 12, 4);
      b += d_number(u->beta[k], 12, 4);
    }
    s += rinex_header_line(a, "IONOSPHERIC CORR");
    s += rinex_header_line(b, "IONOSPHERIC CORR");
    s += rinex_header_line("GPUT " + d_number(u->a0, 17, 10) + d_number(u->a1, 16, 9) +
                               format(" %6u %4d", u->tot, full_gps_week(u->wn_t)),
                           "TIME SYSTEM CORR");
    s += rinex_header_line(
        format("%6d%6d%6d%6d", u->delta_t_ls, u->delta_t_lsf, full_gps_week(u->wn_lsf), u->dn),
        "LEAP SECONDS");
  }
  s += rinex_header_line("", "END OF HEADER");
  return s;
}

std::string rinex_nav_record(const GpsEphemeris& e, int week) {
  // The accuracy in metres of the user range accuracy index.
  static constexpr double kUra[16] = {2.0,  2.8,   4.0,   5.7,   8.0,    11.3,   16.0,   32.0,
                                      64.0, 128.0, 256.0, 512.0, 1024.0, 2048.0, 4096.0, 6144.0};
  // The clock time is dated with the week of toe, which the caller has already settled.
  const GpsCalendar toc = gps_calendar(week, e.toc);
  // Four blanks and four numbers of 19 columns make 80-column lines. A positive number takes 18,
  // so a blank separates it from the one before.
  auto line = [](double a, double b, double c, double d) {
    return "    " + d_number(a, 19, 12) + d_number(b, 19, 12) + d_number(c, 19, 12) +
           d_number(d, 19, 12) + "\n";
  };
  std::string s = format("G%02u %04d %02d %02d %02d %02d %02d", e.prn, toc.year, toc.month, toc.day,
                         toc.hour, toc.minute, static_cast<int>(toc.second)) +
                  d_number(e.af0, 19, 12) + d_number(e.af1, 19, 12) + d_number(e.af2, 19, 12) +
                  "\n";
  s += line(e.iode, e.crs, e.delta_n, e.m0);
  s += line(e.cuc, e.e, e.cus, e.sqrt_a);
  s += line(e.toe, e.cic, e.omega0, e.cis);
  s += line(e.i0, e.crc, e.omega, e.omega_dot);
  s += line(e.idot, e.l2_codes, week, 0.0);
  // The mask keeps the index inside the table's 16 entries; index 3, for example, is written as
  // 5.7 metres.
  s += line(kUra[e.ura_index & 15], e.health, e.tgd, e.iodc);
  s += "    " + d_number(e.transmitted, 19, 12) + d_number(e.fit_flag ? 8.0 : 4.0, 19, 12) + "\n";
  return s;
}
