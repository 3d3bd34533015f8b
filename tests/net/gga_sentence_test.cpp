// The position sentence told to a caster: fields, hemispheres, the minute rounding carry,
// values out of range or damaged, and the checksum.
#include "net/gga_sentence.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GgaSentence, FixesAsSentences) {
  struct Case {
    const char* name;
    CurrentFix fix;
    const char* sentence;
  };
  auto fix = [](double lat, double lon, double alt, double sep, int sats, bool dgps, int h,
                int m, int s) {
    CurrentFix f;
    f.valid = true;
    f.latitude = lat;
    f.longitude = lon;
    f.altitude = alt;
    f.geoid_separation = sep;
    f.satellites = sats;
    f.differential = dgps;
    f.utc_hours = h;
    f.utc_minutes = m;
    f.utc_seconds = s;
    return f;
  };
  CurrentFix widest = fix(95, -200, 1e7, -5000, 150, true, 23, 59, 59);
  widest.hdop = 500;
  CurrentFix damaged = fix(std::nan(""), INFINITY, -INFINITY, std::nan(""), 5, false, 12, 0, 0);
  damaged.hdop = std::nan("");
  const Case cases[] = {
      {"south east, differential", fix(-33.5, 151.25, 12345.67, -29.6, 7, true, 14, 5, 9),
       "$GPGGA,140509.00,3330.00000,S,15115.00000,E,2,07,1.0,12345.7,M,-29.6,M,,*59\r\n"},
      {"zero", fix(0, 0, 0, 0, 0, false, 0, 0, 0),
       "$GPGGA,000000.00,0000.00000,N,00000.00000,E,1,00,1.0,0.0,M,0.0,M,,*5D\r\n"},
      {"minutes round up to a whole degree",
       fix(48.9999999999, -122.9999999999, -10.5, 0, 12, false, 23, 59, 60),
       "$GPGGA,235960.00,4900.00000,N,12300.00000,W,1,12,1.0,-10.5,M,0.0,M,,*53\r\n"},
      {"out of range is clamped and still fits a line", widest,
       "$GPGGA,235959.00,9000.00000,N,18000.00000,W,2,99,99.9,99999.9,M,-999.9,M,,*58\r\n"},
      {"damaged values read as zero", damaged,
       "$GPGGA,120000.00,0000.00000,N,00000.00000,E,1,05,0.0,0.0,M,0.0,M,,*5A\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(gga_sentence(c.fix), c.sentence) << c.name;
}
