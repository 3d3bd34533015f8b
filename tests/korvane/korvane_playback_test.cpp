// A KORVANE capture played back with LLA extraction: the extraction file line for line against
// lines computed here from the values put into the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "korvane/korvane_frames.h"
#include "shown/position_offsets.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

struct Fix {
  double time_of_week;
  double latitude;   // radians, held exactly by the 48-bit form
  double longitude;  // radians
  double height;     // metres, held exactly by the 32-bit form
  int fom;
  int satellites;
};

TestFrame navigation(const Fix& f) {
  TestFrame frame = navigation_frame(0);
  using N = KorvaneNavigationWords;
  real48(frame, N::kTimeOfWeek, f.time_of_week);
  real48(frame, N::kLatitude, f.latitude);
  real48(frame, N::kLongitude, f.longitude);
  real32(frame, N::kHeight, f.height);
  return frame.word(N::kStatus, (f.fom << 8) | (f.satellites << 4) | 0x0008);
}

std::string expected_line(const Fix& f, const Rig& rig, bool remove_sign) {
  double lat = f.latitude * kDegreesPerRadian;
  double lon = f.longitude * kDegreesPerRadian;
  double east = 0, north = 0, up = 0;
  position_offsets(lat, lon, f.height, rig.v.config.reference_latitude,
                   rig.v.config.reference_longitude, east, north, up);
  up -= rig.v.config.reference_height;
  if (remove_sign) {
    lat = std::fabs(lat);
    lon = std::fabs(lon);
  }
  char line[200];
  std::snprintf(line, sizeof line, "%10.3f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n",
                f.time_of_week, lon, lat, f.height, east, north, up);
  return line;
}

const std::string kHeader =
    "            Time \t Longitude \t   Latitude \t Altitude \t Delta Lon \t  Delta Lat \t"
    "Delta Alt\n";

TEST(KorvanePlayback, LlaExtractionOfAPlayedCapture) {
  const Fix fixes[] = {
      {345600.0, 0.8984375, -0.0001220703125, 45.5, 1, 6},
      {345601.0, 0.89844, -0.00012, 46.25, 2, 5},
      {345602.0, 0.8984375, -0.0001220703125, 47.0, 7, 6},  // FOM above 5: filtered out
      {345603.0, 0.8984375, -0.0001220703125, 47.0, 1, 2},  // two satellites: filtered out
      {345604.5, 0.9, 0.0001, -12.125, 5, 7},
  };
  for (bool remove_sign : {false, true}) {
    SCOPED_TRACE(remove_sign);
    Rig rig;
    ASSERT_EQ(rig.start({"-C1KB"}), 0);
    rig.run();
    std::vector<uint8_t> capture;
    for (const Fix& f : fixes) {
      std::vector<uint8_t> b = navigation(f).bytes();
      capture.insert(capture.end(), b.begin(), b.end());
      TestFrame satellites(102, Korvane102Words::kDataWords);
      b = satellites.word(Korvane102Words::kCount, 4).bytes();
      capture.insert(capture.end(), b.begin(), b.end());
    }
    rig.write_file("KORVANE.DAT", std::string(capture.begin(), capture.end()));
    rig.press("r");
    rig.answer("KORVANE.DAT");
    rig.press("x");
    rig.answer(remove_sign ? "y" : "n");
    rig.press_in_prompt("Enter");  // LLA.TXT
    rig.press("p");                // the playback starts paused
    rig.run();

    // The lines whose coordinates need more than the 48-bit form keeps are computed from the
    // coordinates as the receiver's format holds them.
    std::string expected = kHeader;
    for (const Fix& f : fixes) {
      if (f.fom > 5 || f.satellites < 3) continue;
      Fix held = f;
      KorvaneFloat48 lat = encode_korvane_float48(f.latitude);
      KorvaneFloat48 lon = encode_korvane_float48(f.longitude);
      held.latitude = decode_korvane_float48(lat);
      held.longitude = decode_korvane_float48(lon);
      expected += expected_line(held, rig, remove_sign);
    }
    expected += "\nPERCENT NAV:  60.000\t NAV: 3\t TOTAL: 5\t";
    EXPECT_EQ(rig.read_file("LLA.TXT"), expected);
  }
}

}  // namespace
