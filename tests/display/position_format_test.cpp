#include "shown/position_format.h"

#include <gtest/gtest.h>

#include <string>

#include "rig/rig.h"
#include "shown/position_offsets.h"

namespace {

struct AngleCase {
  double degrees;
  const char* latitude;
  const char* longitude;
};

// Degrees, minutes and ten-thousandths are each truncated, never rounded up into the next
// unit; \xF8 is the degree sign.
const AngleCase kAngles[] = {
    {-33.5, " S33\xF8" "30.0000'", "W 33\xF8" "30.0000'"},
    // No latitude has three digits of degrees: its field of 13 columns is full of '*'.
    {151.25, "*************", "E151\xF8" "15.0000'"},
    {51.4779280, " N51\xF8" "28.6756'", "E 51\xF8" "28.6756'"},
    {0.0, " N 0\xF8" "00.0000'", "E  0\xF8" "00.0000'"},
    {-0.0, " N 0\xF8" "00.0000'", "E  0\xF8" "00.0000'"},  // a zero with a minus sign
    {-0.0014540, " S 0\xF8" "00.0872'", "W  0\xF8" "00.0872'"},
    {0.99999999, " N 0\xF8" "59.9999'", "E  0\xF8" "59.9999'"},
};

TEST(PositionFormat, LatitudeAndLongitudeTexts) {
  for (const AngleCase& c : kAngles) {
    char text[40];
    format_latitude(c.degrees, text, sizeof text);
    EXPECT_EQ(std::string(text), c.latitude) << c.degrees;
    format_longitude(c.degrees, text, sizeof text);
    EXPECT_EQ(std::string(text), c.longitude) << c.degrees;
  }
}

TEST(PositionFormat, ValuesFarOutOfRangeStayInsideTheBuffer) {
  char text[14];
  format_latitude(1e300, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(13, '*'));
}

struct OffsetCase {
  double lat, lon, height, ref_lat, ref_lon;
  double east, north, up;
};

// Hand-computed on the sphere of the offsets: one thousandth of a degree is
// 6378137 m x 1.7453292522e-5 = 111.3195 m along the equator; going north, the surface radius
// at the point (6378137 x sqrt(1 - e^2 sin^2 lat)) sets the scale and the up value is
// (R' + h) cos(lat) - R'.
const OffsetCase kOffsets[] = {
    {0, 0.001, 0, 0, 0, 111.319491, 0.0, -0.000971},
    {0.001, 0, 100, 0, 0, 0.0, 111.321236, 99.999029},
    {45, 90, 10, 45, 90, 0.0, 0.0, 10.0},
    {45.001, 90.001, 0, 45, 90, 78.581544, 111.133509, -0.001455},
    {-33.5, 151.25, 20, -33.5, 151.2, 4636.666125, -1.116639, 18.312943},
};

TEST(PositionOffsets, EastNorthUpFromTheReference) {
  for (const OffsetCase& c : kOffsets) {
    double east = 1, north = 1, up = 1;
    position_offsets(c.lat, c.lon, c.height, c.ref_lat, c.ref_lon, east, north, up);
    EXPECT_NEAR(east, c.east, 1e-5) << c.lat << "," << c.lon;
    EXPECT_NEAR(north, c.north, 1e-5) << c.lat << "," << c.lon;
    EXPECT_NEAR(up, c.up, 1e-5) << c.lat << "," << c.lon;
  }
}

TEST(PositionOffsets, ZeroAtTheReferencePointOnceItsHeightIsTakenOff) {
  double east = 1, north = 1, up = 1;
  position_offsets(51.4779280, -0.0014540, 45.9, 51.4779280, -0.0014540, east, north, up);
  EXPECT_NEAR(east, 0.0, 1e-6);
  EXPECT_NEAR(north, 0.0, 1e-6);
  EXPECT_NEAR(up - 45.9, 0.0, 1e-6);
}

}  // namespace

// From the settings' reference, kept between calls: each case's reference in turn (and back
// to the first) gives exactly what the offsets from that reference give.
TEST(PositionOffsets, FromTheSettingsReferenceFollowItsChanges) {
  Rig rig;
  rig.start();
  for (const OffsetCase* c : {&kOffsets[4], &kOffsets[3], &kOffsets[4], &kOffsets[0]}) {
    rig.v.config.reference_latitude = c->ref_lat;
    rig.v.config.reference_longitude = c->ref_lon;
    rig.v.config.reference_height = 7.5;
    double e1, n1, u1, e2, n2, u2;
    position_offsets(c->lat, c->lon, c->height, c->ref_lat, c->ref_lon, e1, n1, u1);
    offsets_from_reference(rig.v, c->lat, c->lon, c->height, e2, n2, u2);
    EXPECT_EQ(e2, e1);
    EXPECT_EQ(n2, n1);
    EXPECT_EQ(u2, u1 - 7.5);
  }
}
