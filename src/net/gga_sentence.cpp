#include "net/gga_sentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Degrees as "ddmm.mmmmm" (or "dddmm.mmmmm") with the hemisphere letter.
std::string angle_field(double degrees, int degree_digits, char positive, char negative) {
  char hemisphere = degrees < 0 ? negative : positive;
  double a = std::fabs(degrees);
  long whole = static_cast<long>(a);
  double minutes = (a - static_cast<double>(whole)) * 60.0;
  // Rounding to five places can make 60.00000: carry it into the degrees.
  if (std::lround(minutes * 1e5) >= 6000000) {
    ++whole;
    minutes = 0;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld%08.5f,%c", degree_digits, whole, minutes, hemisphere);
  return text;
}

}  // namespace

unsigned nmea_checksum(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return sum;
}

std::string gga_sentence(const CurrentFix& fix) {
  double latitude = std::clamp(fix.latitude, -90.0, 90.0);
  double longitude = std::clamp(fix.longitude, -180.0, 180.0);
  char head[40];
  std::snprintf(head, sizeof head, "GPGGA,%02d%02d%02d.00,", std::clamp(fix.utc_hours, 0, 23),
                std::clamp(fix.utc_minutes, 0, 59), std::clamp(fix.utc_seconds, 0, 60));
  char tail[96];
  std::snprintf(tail, sizeof tail, ",%d,%02d,1.0,%.3f,M,%.3f,M,,", fix.differential ? 2 : 1,
                std::clamp(fix.satellites, 0, 99), std::clamp(fix.altitude, -99999.0, 999999.0),
                std::clamp(fix.geoid_separation, -9999.0, 9999.0));
  std::string body = head + angle_field(latitude, 2, 'N', 'S') + "," +
                     angle_field(longitude, 3, 'E', 'W') + tail;
  char sum[8];
  std::snprintf(sum, sizeof sum, "*%02X\r\n", nmea_checksum(body));
  return "$" + body + sum;
}
