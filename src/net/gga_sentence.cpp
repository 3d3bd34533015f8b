/*
 * Turns a fix into a GGA sentence: each number is made finite and clamped, the angles are written
 * as degrees and minutes, and the NMEA sender's completion finishes the text. The valid flag is
 * not looked at, so the caller must check it first.
 */
#include "net/gga_sentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nmea/nmea_sentences.h"

namespace {

// Degrees as "ddmm.mmmmm" (or "dddmm.mmmmm") with the hemisphere letter.
std::string angle_field(double degrees, int degree_digits, char positive, char negative) {
  // Taken before the sign is dropped; zero gets the positive letter.
  char hemisphere = degrees < 0 ? negative : positive;
  double a = std::fabs(degrees);
  long whole = static_cast<long>(a);
  double minutes = (a - static_cast<double>(whole)) * 60.0;
  // Rounding to five places can make 60.00000: carry it into the degrees.
  if (std::lround(minutes * 1e5) >= 6000000) {
    // For 47.99999999 degrees the minutes are 59.9999994, which would print as 60.00000; the carry
    // gives 4800.00000 instead.
    ++whole;
    minutes = 0;
  }
  char text[32];
  // The width of 8 keeps two digits before the point, so 5.5 minutes read 05.50000.
  std::snprintf(text, sizeof text, "%0*ld%08.5f,%c", degree_digits, whole, minutes, hemisphere);
  return text;
}

// A damaged value (not a number, or infinite) reads as 0.
double finite_or_zero(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

std::string gga_sentence(const CurrentFix& fix) {
  // The finite check comes first because clamping lets a NaN through.
  double latitude = std::clamp(finite_or_zero(fix.latitude), -90.0, 90.0);
  double longitude = std::clamp(finite_or_zero(fix.longitude), -180.0, 180.0);
  char head[40];
  std::snprintf(head, sizeof head, "GPGGA,%02d%02d%02d.00,", std::clamp(fix.utc_hours, 0, 23),
                std::clamp(fix.utc_minutes, 0, 59), std::clamp(fix.utc_seconds, 0, 60));
  char tail[96];
  std::snprintf(tail, sizeof tail, ",%d,%02d,%.1f,%.1f,M,%.1f,M,,", fix.differential ? 2 : 1,
                std::clamp(fix.satellites, 0, 99), std::clamp(finite_or_zero(fix.hdop), 0.0, 99.9),
                std::clamp(finite_or_zero(fix.altitude), -9999.9, 99999.9),
                std::clamp(finite_or_zero(fix.geoid_separation), -999.9, 999.9));
  std::string body = head + angle_field(latitude, 2, 'N', 'S') + "," +
                     angle_field(longitude, 3, 'E', 'W') + tail;
  return complete_nmea_sentence("$" + body);
}
