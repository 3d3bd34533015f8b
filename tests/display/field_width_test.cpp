// Fields filled from received values keep the width they have on the screen: a value that does
// not fit shows as the field full of '*', and what stands beside it stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "korvane/korvane_frames.h"
#include "nmea/nmea_test_sentences.h"
#include "rig/rig.h"

namespace {

// The input is held as a function because it can be sent only after the rig has started in the
// protocol of the case.
struct WideCase {
  const char* what;
  const char* protocol;
  std::function<void(Rig&)> feed;
  int row, col, width;  // the field
};

// The rig runs before this returns, so the caller can read the screen straight away.
void feed_nmea(Rig& rig, std::string_view body) {
  const std::string s = nmea(body);
  rig.feed_gps(std::vector<uint8_t>(s.begin(), s.end()));
  rig.run();
}

}  // namespace

TEST(FieldWidth, ValuesThatDoNotFitFillTheirFieldWithStars) {
  const WideCase cases[] = {
      {"NMEA height 1e308", "-C1TN",
       [](Rig& rig) { feed_nmea(rig, "GPGGA,120000,5128.6757,N,00000.0872,W,1,08,0.9,1e308,M,0,M,,"); },
       16, 6, 12},
      {"NMEA speed 1e30", "-C1KN",
       [](Rig& rig) { feed_nmea(rig, "GPRMC,120000,A,5128.6757,N,00000.0872,W,1e30,90.0,010324,,"); },
       14, 24, 6},
      {"NMEA course 1e30", "-C1TN",
       [](Rig& rig) { feed_nmea(rig, "GPRMC,120000,A,5128.6757,N,00000.0872,W,1.0,1e30,010324,,"); },
       15, 24, 7},
      {"NMEA latitude of 1e300 minutes", "-C1TN",
       [](Rig& rig) { feed_nmea(rig, "GPGGA,120000,51" + std::string(300, '9') + ",N,00000.0872,W,1,08,0.9,5,M,0,M,,"); },
       14, 6, 13},
      {"KORVANE height 1e30", "-C1KB",
       [](Rig& rig) {
         // 1e30 is within the range of a 32-bit real, so it arrives as a finite number that is
         // merely too wide for twelve columns.
         TestFrame f = navigation_frame(0);
         real32(f, 40, 1e30);
         deliver(rig, f);
         rig.run();
       },
       16, 6, 12},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    ASSERT_EQ(rig.start({c.protocol}), 0);
    rig.run();
    // The twelve columns to the right are read before the value arrives, since their content
    // differs from field to field.
    const std::string beside = rig.text(c.row, c.col + c.width, 12);
    c.feed(rig);
    EXPECT_EQ(rig.text(c.row, c.col, c.width), std::string(static_cast<size_t>(c.width), '*'))
        << rig.dump();
    EXPECT_EQ(rig.text(c.row, c.col + c.width, 12), beside) << rig.dump();
    // A huge number written out in full would run past the end of the line and leave its digits in
    // the row below. 1e308 has 309 digits before the decimal point.
    EXPECT_EQ(rig.text(c.row + 1, 1, 80).find("00000"), std::string::npos) << rig.dump();
  }
}
