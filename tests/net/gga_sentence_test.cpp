// The position sentence told to a caster: fields, hemispheres, the minute rounding carry,
// values out of range, and the checksum.
#include "net/gga_sentence.h"

#include <gtest/gtest.h>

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
  const Case cases[] = {
      {"south east, differential", fix(-33.5, 151.25, 12345.67, -29.6, 7, true, 14, 5, 9),
       "$GPGGA,140509.00,3330.00000,S,15115.00000,E,2,07,1.0,12345.670,M,-29.600,M,,*5F\r\n"},
      {"zero", fix(0, 0, 0, 0, 0, false, 0, 0, 0),
       "$GPGGA,000000.00,0000.00000,N,00000.00000,E,1,00,1.0,0.000,M,0.000,M,,*5D\r\n"},
      {"minutes round up to a whole degree",
       fix(48.9999999999, -122.9999999999, -10.5, 0, 12, false, 23, 59, 60),
       "$GPGGA,235960.00,4900.00000,N,12300.00000,W,1,12,1.0,-10.500,M,0.000,M,,*53\r\n"},
      {"out of range is clamped", fix(95, 200, 0, 0, 150, false, 12, 0, 0),
       "$GPGGA,120000.00,9000.00000,N,18000.00000,E,1,99,1.0,0.000,M,0.000,M,,*5E\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(gga_sentence(c.fix), c.sentence) << c.name;
}
