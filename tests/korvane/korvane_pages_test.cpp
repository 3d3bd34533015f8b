// KORVANE binary messages into their page fields, through the frame collector.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/screen_output.h"
#include "korvane/korvane_frames.h"
#include "shown/position_offsets.h"

namespace {

// The length of the text sets how many columns are read, so blanks in it are checked like any
// other character.
struct Field {
  int row;
  int col;
  std::string text;
};

// The frame is a function, so it is built when its test runs and not while the table is
// initialised.
struct PageCase {
  const char* what;
  std::function<TestFrame()> frame;
  std::vector<Field> fields;
};

TestFrame with_clocks() {
  TestFrame f = navigation_frame(2);
  real32(f, KorvaneNavigationWords::kClockBias153, 1234.5);
  return real32(f, KorvaneNavigationWords::kClockDrift153, -0.25);
}

// All twelve places are filled whatever the count is. With a count of 3 the lines from row 5 on
// must stay blank, which shows that the count and not the contents limits the list.
TestFrame visible_satellites(int count) {
  using W = Korvane102Words;
  TestFrame f(102, W::kDataWords);
  f.longword(W::kTimeTag, 777).word(W::kCount, count);
  for (int j = 0; j < 12; ++j) {
    f.word(W::satellite(j) + W::kPrn, 3 + j);
    real32(f, W::satellite(j) + W::kElevation, 0.5);  // 28.6 degrees
    real32(f, W::satellite(j) + W::kAzimuth, -1.0);   // -57 degrees
  }
  return f;
}

// Each pseudo-range is 1 m longer than the one before, so a row that reads the wrong group shows:
// channel 1 ends in 567.125 and channel 5 in 571.125. The status word packs 5 above bit 9 and the
// seven flags 1010101 below.
TestFrame channel_measurements() {
  using W = Korvane111Words;
  TestFrame f(111, W::kDataWords);
  f.word(W::kFlags, 0x0500).longword(W::kTimeTag, 4242);
  for (int i = 0; i < 5; ++i) {
    int g = W::group(i);
    f.word(g + W::kGroupStatus, (5 << 9) | 0x55);
    real48(f, g + W::kPseudoRange, 21234567.125 + i);
    real32(f, g + W::kRangeRate, -512.5);
  }
  return f;
}

// The page joins the settings as rate, parity, data bits and stop bits: rate code 5 with parity
// code 2 reads 9600N81. A rate code without a rate is shown as the code itself in four digits,
// such as 0006.
TestFrame serial_port(int valid, int rate, int parity) {
  using W = Korvane117Words;
  TestFrame f(117, W::kDataWords);
  return f.word(W::kValid, valid)
      .word(W::kRateCode, rate)
      .word(W::kParityCode, parity)
      .word(W::kStopBits, 1)
      .word(W::kDataBits, 8);
}

// The sequence word packs 5 into its top three bits and 4321 into the lower 13. Errors are in
// thousandths and unsigned: 65530 reads 65.53, where a signed word would give a small negative
// number. Bits 6 to 14 of a channel word become nine digits, lowest bit first, so 0x0040 fills the
// first digit and 0x4000 the last.
TestFrame differential_status() {
  using W = Korvane106Words;
  TestFrame f(106, W::kDataWords);
  f.word(W::kStatus, 0x8001).word(W::kStation, 123).word(W::kSequence, (5 << 13) | 4321);
  f.word(W::kHealth, 3).word(W::kHorizontalError, 12340).word(W::kVerticalError, 65530);
  f.word(W::kStatus2, 0x0002);
  f.word(W::channel(0), 0x7FC0).word(W::channel(1), 0x0040).word(W::channel(2), 0x4000);
  return f;
}

// The expected texts follow from the frame: 90000 s is one day and one hour into a week that
// starts on Sunday, so MON; -0.5 rad is 28 degrees 38.8733 minutes south; east 3 and north 4 give
// a heading of 36.9 degrees; 0x1FB is -5 in nine bits, times 0.1 is -0.5. The literals are split
// after \xF8 because a hex escape takes in every hex digit that follows, here the 38.
const PageCase kPageCases[] = {
    {"navigation 103", [] { return navigation_frame(0); },
     {{5, 41, "MON"}, {5, 32, "2304 "}, {2, 31, "*12:34:56.750"}, {1, 36, "06/21/23 "},
      {6, 36, "  123456 "}, {18, 6, "  -4052052.5"}, {19, 6, "   4212836.2"},
      {20, 6, "  -2545105.0"}, {6, 19, "  1.50"}, {7, 19, "  2.00"}, {5, 19, "  2.50"},
      {8, 19, "  1.20"}, {4, 19, "  3.00"}, {24, 21, "     -0.5"}, {6, 7, " FULL"},
      {1, 21, "   6"}, {2, 7, "    3"}, {1, 7, "   3D"}, {3, 7, "   "}, {5, 8, " "},
      {14, 6, " S28\xF8" "38.8733'"}, {15, 6, "E143\xF8" "14.3669'"}, {16, 6, "        12.5"},
      {14, 24, "  9.18"}, {15, 24, "  36.9\xF8"}, {18, 24, "  3.00"}, {19, 24, "  4.00"},
      {20, 24, " -1.00"}, {28, 1, "  1   5   3    45"}, {32, 1, "  5  30   3    45"},
      {29, 1, "*"}}},
    // Word 61 is a 9-bit signed number: 0x100 is its most negative (-256 x 0.1), 0x0FF its
    // largest; bits above 8 are not part of it.
    {"navigation 103, word 61 = 0x100", [] { return navigation_frame(0).word(61, 0x100); },
     {{24, 21, "      -26"}}},
    {"navigation 103, word 61 = 0xFEFF", [] { return navigation_frame(0).word(61, 0xFEFF); },
     {{24, 21, "       26"}}},
    {"navigation 153 reads two words later, its clocks at words 66 and 68", with_clocks,
     {{5, 41, "MON"}, {1, 36, "06/21/23 "}, {14, 6, " S28\xF8" "38.8733'"}, {1, 7, "   3D"},
      {24, 21, "    -0.25"}, {22, 21, "  1.2E+03"}, {28, 1, "  1   5 *003  1 45"},
      {29, 1, "*"}}},
    {"visible satellites", [] { return visible_satellites(3); },
     {{2, 23, " 3"}, {2, 46, " 3  28.6\xF8  -57\xF8"}, {4, 46, " 5  28.6\xF8  -57\xF8"},
      {5, 46, std::string(15, ' ')}, {13, 46, std::string(15, ' ')}, {6, 36, "     777 "}}},
    {"channel measurements", channel_measurements,
     {{5, 11, "R"}, {11, 9, "C D"}, {28, 22, "5  1010101  21234567.125  -512.500"},
      {32, 22, "5  1010101  21234571.125  -512.500"}, {6, 36, "    4242 "}}},
    {"power management", [] {
       using W = Korvane107Words;
       // A full-power word of 0 reads CYC, while the navigation frame's power mode of 1 reads FULL
       // in the same field.
       TestFrame f(107, W::kDataWords);
       return f.longword(W::kTimeTag, 99)
           .word(W::kFullPower, 0)
           .word(W::kRate, 2)
           .word(W::kAcquisitionTimeout, 45)
           .word(W::kLowPowerTimeout, 7);
     },
     {{6, 7, "  CYC"}, {7, 7, "    2"}, {8, 7, "   45"}, {9, 7, "    7"}, {6, 36, "      99 "}}},
    {"differential status", differential_status,
     {{22, 68, " 123"}, {23, 66, "5"}, {23, 76, "4321"}, {24, 78, " 3"}, {5, 9, " 2"},
      {25, 71, "8001-0002"}, {22, 7, "    12.34"}, {23, 7, "    65.53"}, {28, 70, "111111111"},
      {29, 70, "100000000"}, {30, 70, "000000001"}, {31, 70, "000000000"}}},
    {"serial port settings", [] { return serial_port(1, 5, 2); }, {{24, 66, "9600N81"}}},
    {"serial port settings, unknown rate", [] { return serial_port(1, 6, 1); },
     {{24, 66, "0006E81"}}},
    {"ephemeris received", [] {
       TestFrame f(112, 5);
       return f.longword(Korvane112Words::kTimeTag, 5).word(Korvane112Words::kSatellite, 17);
     },
     {{43, 1, "EPHEMERIS FOR SV 17 RECEIVED"}, {6, 36, "       5 "}}},
    {"iono and UTC received", [] { return TestFrame(113, 1); },
     {{43, 1, "IONO AND UTC DATA RECEIVED"}}},
    {"unsupported", [] { return TestFrame(150, 1); },
     {{43, 1, "UNSUPPORTED KORVANE BINARY MESSAGE ID 150"}}},
};

// GoogleTest calls this to name the parameter in its output. Without it the struct would be
// printed as raw bytes. It has to stay in the namespace of PageCase to be found.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

// Each table row gets its own fixture and so a freshly started program, which keeps one message's
// fields from standing in for another's.
class KorvanePages : public ::testing::TestWithParam<PageCase> {
 protected:
  void SetUp() override { ASSERT_EQ(rig.start({"-C1KB"}), 0); }
  Rig rig;
};

TEST_P(KorvanePages, FieldsStandWhereThePageWritesThem) {
  const PageCase& c = GetParam();
  deliver(rig, c.frame());
  for (const Field& f : c.fields)
    EXPECT_EQ(rig.text(f.row, f.col, static_cast<int>(f.text.size())), f.text)
        << c.what << " at " << f.row << "," << f.col << "\n" << rig.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, KorvanePages, ::testing::ValuesIn(kPageCases));

class Korvane : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(rig.start({"-C1KB"}), 0); }
  Rig rig;
};

TEST_F(Korvane, DayNameOnlyForATimeWithinTheWeek) {
  // The values lie just before the week, exactly at its end (7 x 86400 = 604800) and far beyond
  // what an integer could hold.
  for (double tow : {-1.0, 604800.0, 1e300}) {
    // The dots mark the field, so the test can tell a name that was not written from one that was
    // blanked.
    put_text_at(rig.v, "...", 5, 41);
    TestFrame f = navigation_frame(0);
    deliver(rig, real48(f, KorvaneNavigationWords::kTimeOfWeek, tow));
    EXPECT_EQ(rig.text(5, 41, 3), "...") << tow;
  }
  TestFrame f = navigation_frame(0);
  // The last second of the week still has a day: 604799 / 86400 gives day 6, SAT.
  deliver(rig, real48(f, KorvaneNavigationWords::kTimeOfWeek, 604799.0));
  EXPECT_EQ(rig.text(5, 41, 3), "SAT");
}

TEST_F(Korvane, StatusTextsAndTheBellsOfGainingAndLosingTheFix) {
  struct StatusCase {
    int word63;
    const char* text;
    const char* quality;
    int bells;
    bool fix;
  };
  // The rows build on each other, since bells ring only when the fix changes. Going from 3D to 2D
  // or DGPS keeps the fix and stays silent, and COLD after ACQ is silent because the fix was
  // already lost.
  const StatusCase cases[] = {
      {0x0008, "   3D", "   ", 1, true},   // fix gained: one bell
      {0x000A, "   2D", " A ", 0, true},   // bits 1 and 3: 2D wins
      {0x8008, " DGPS", "  D", 0, true},
      {0x0000, "  ACQ", "   ", 3, false},  // fix lost: three bells
      {0x0080, " COLD", "   ", 0, false},
      {0x0008, "   3D", "   ", 1, true},
      {0x0088, " COLD", "   ", 3, false},  // bit 7 wins over bit 3: the fix is lost
      {0x000C, "   3D", "   ", 1, true},
  };
  for (const StatusCase& c : cases) {
    // The screen's bell count is a running total, so each row compares the difference.
    int before = rig.screen.bell_count();
    TestFrame f = navigation_frame(0);
    deliver(rig, f.word(KorvaneNavigationWords::kStatus, c.word63));
    EXPECT_EQ(rig.text(1, 7, 5), c.text) << c.word63;
    EXPECT_EQ(rig.text(3, 7, 3), c.quality) << c.word63;
    EXPECT_EQ(rig.screen.bell_count() - before, c.bells) << c.word63;
    EXPECT_EQ(rig.v.korvane.fix, c.fix) << c.word63;
  }
  EXPECT_EQ(rig.text(5, 8, 1), "A");
  EXPECT_TRUE(rig.v.korvane.navigation_3d);
  // The height of the 3D solution is kept as the altitude for a later initialisation.
  EXPECT_DOUBLE_EQ(rig.v.korvane.initialisation_altitude, 12.5);
}

TEST_F(Korvane, SpeedZeroShowsHeadingZeroAndTheDeltaViewShowsOffsets) {
  // With east and north both 0 there is no direction to work out, and the page must show 0.0.
  TestFrame f = navigation_frame(0);
  real32(f, KorvaneNavigationWords::kVelocityEast, 0.0);
  real32(f, KorvaneNavigationWords::kVelocityNorth, 0.0);
  rig.v.shell.delta_view = true;
  // The frame holds radians and the configuration degrees. The reference is the frame's own place,
  // only 10 m lower.
  rig.v.config.reference_latitude = -0.5 * 57.29577951308232;
  rig.v.config.reference_longitude = 2.5 * 57.29577951308232;
  rig.v.config.reference_height = 2.5;
  deliver(rig, f);
  EXPECT_EQ(rig.text(14, 24, 6), "  0.00");
  EXPECT_EQ(rig.text(15, 24, 7), "   0.0\xF8");
  double east = 0, north = 0, up = 0;
  // East and north are computed and not written as zeros, so a rounding residue that prints as
  // -0.00 does not fail the test by itself. The height comes back unchanged as 12.5, which is why
  // the reference height is subtracted below.
  position_offsets(-0.5 * 57.29577951308232, 2.5 * 57.29577951308232, 12.5,
                   rig.v.config.reference_latitude, rig.v.config.reference_longitude, east,
                   north, up);
  char text[3][20];
  std::snprintf(text[0], sizeof text[0], "%12.2f ", north);
  std::snprintf(text[1], sizeof text[1], "%12.2f ", east);
  std::snprintf(text[2], sizeof text[2], "%12.2f", up - 2.5);
  EXPECT_EQ(rig.text(14, 6, 13), text[0]);
  EXPECT_EQ(rig.text(15, 6, 13), text[1]);
  EXPECT_EQ(rig.text(16, 6, 12), text[2]);
  EXPECT_EQ(rig.text(16, 6, 12), "       10.00");
}

TEST_F(Korvane, ChannelLevelsOfA153) {
  TestFrame f = navigation_frame(2);
  // The top two bits of the level byte choose the first number and the low six bits are the
  // second: 64 gives 5 and 0, 200 = 3 x 64 + 8 gives 20 and 8, and 255 gives 20 and 63. The low
  // byte and the satellite word supply the digits 2, 6 and 3.
  const int highs[] = {0, 64, 128, 200, 255};
  constexpr int k = KorvaneNavigationWords::kRangesShift;
  for (int c = 1; c <= 5; ++c)
    f.word(KorvaneNavigationWords::channel(c) + k + 1,
           (highs[c - 1] << 8) | 0x01 | (2 << 3) | (6 << 5));
  deliver(rig, f);
  EXPECT_EQ(rig.text(28, 1, 18), "  1   5  263  1  0");
  EXPECT_EQ(rig.text(29, 1, 18), "* 2   9  263  5  0");
  EXPECT_EQ(rig.text(31, 1, 18), "  4  17  263 20  8");
  EXPECT_EQ(rig.text(32, 1, 18), "  5  30  263 20 63");
}

}  // namespace

namespace {

TEST_F(Korvane, PortSettingsThatAreNotValidStandOnTheMenuBackground) {
  const int menu = rig.v.config.colours.menu_background;
  const int main = rig.v.config.colours.main_background;
  // If both backgrounds were the same colour, the checks below could not tell valid settings from
  // invalid ones.
  ASSERT_NE(menu, main);
  deliver(rig, serial_port(1, 6, 1));  // no rate of code 6
  EXPECT_EQ(rig.cell(24, 66).bg, menu);
  // Column 72 is the last of the seven characters, so the whole field has the menu background.
  EXPECT_EQ(rig.cell(24, 72).bg, menu);
  // The colour is changed for this field only, and later writing must find the main background
  // again.
  EXPECT_EQ(rig.v.host.screen.background(), main);
  deliver(rig, serial_port(0, 5, 2));  // word 6 = 0: not valid
  EXPECT_EQ(rig.cell(24, 66).bg, menu);
  deliver(rig, serial_port(1, 4, 7));  // no parity of code 7: shown as a blank
  EXPECT_EQ(rig.text(24, 66, 7), "4800 81");
  EXPECT_EQ(rig.cell(24, 66).bg, menu);
  // Valid settings after invalid ones must bring the main background back to the field.
  deliver(rig, serial_port(1, 4, 0));
  EXPECT_EQ(rig.text(24, 66, 7), "4800O81");
  EXPECT_EQ(rig.cell(24, 66).bg, main);
}

}  // namespace
