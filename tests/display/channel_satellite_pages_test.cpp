// The channel summary (1002), visible satellites (1003), differential status (1005) and
// reduced navigation (1009) pages.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_output.h"
#include "display/nav_test_frames.h"

namespace {

// These match the widths of one list entry: a satellite takes columns 46 to 60 and a differential
// entry columns 70 to 80. A comparison with them fails if even one character of an old entry is
// left.
const std::string kBlankSatellite(15, ' ');
const std::string kBlankDifferential(11, ' ');

// Each test gets its own started rig, so counts and rows from one test can't reach another. Within
// a test the screen carries over between messages, which the tests on shrinking lists depend on.
class ChannelPages : public ::testing::Test {
 protected:
  void SetUp() override { rig.start(); }
  Rig rig;
};

// Eight satellites fill rows 2 to 9. The following message with three must blank rows 5 to 9, not
// just write its own rows, or satellites that have set would stay on the screen.
TEST_F(ChannelPages, SatelliteListKeepsOnlyTheVisibleRows) {
  deliver(rig, handle_talvex_1003, frame_1003(8));
  deliver(rig, handle_talvex_1003, frame_1003(3));
  EXPECT_EQ(rig.text(2, 23, 2), " 3");
  for (int row = 2; row <= 4; ++row) EXPECT_NE(rig.text(row, 46, 15), kBlankSatellite) << row;
  for (int row = 5; row <= 13; ++row) EXPECT_EQ(rig.text(row, 46, 15), kBlankSatellite) << row;

  deliver(rig, handle_talvex_1003, frame_1003(0));
  EXPECT_EQ(rig.text(2, 23, 2), " 0");
  for (int row = 2; row <= 13; ++row) EXPECT_EQ(rig.text(row, 46, 15), kBlankSatellite) << row;
}

// The angles arrive in units of 0.0001 radian. An azimuth of -5000 is -28.6 degrees and shows as
// 331 after adding 360, while an elevation of -873 keeps its sign and shows as -5.0.
TEST_F(ChannelPages, AzimuthWrapsToPositiveDegreesAndElevationDoesNot) {
  deliver(rig, handle_talvex_1003,
          frame_1003(2)
              .word(Words1003::satellite(0) + Words1003::kSatellite, 21)
              .word(Words1003::satellite(0) + Words1003::kAzimuth, -5000)
              .word(Words1003::satellite(0) + Words1003::kElevation, 7854)
              .word(Words1003::satellite(1) + Words1003::kSatellite, 22)
              .word(Words1003::satellite(1) + Words1003::kAzimuth, 5000)
              .word(Words1003::satellite(1) + Words1003::kElevation, -873));
  EXPECT_EQ(rig.text(2, 46, 15), "21  45.0\xF8  331\xF8");
  EXPECT_EQ(rig.text(3, 46, 15), "22  -5.0\xF8   29\xF8");
}

// The list has twelve rows, 2 to 13. The heading in row 1 and the marker in row 14 stand next to
// it and show any write outside those rows.
TEST_F(ChannelPages, SatelliteCountsOutsideTheListKeepTheListInItsRows) {
  put_text_at(rig.v, "SV   EL    AZI", 1, 46);
  put_text_at(rig.v, "XSV", 14, 46);
  deliver(rig, handle_talvex_1003, frame_1003(15));
  // A count of 15 is cut to 12 both in the count field and in the list.
  EXPECT_EQ(rig.text(2, 23, 2), "12");
  EXPECT_NE(rig.text(13, 46, 15), kBlankSatellite);
  EXPECT_EQ(rig.text(14, 46, 3), "XSV");

  deliver(rig, handle_talvex_1003, frame_1003(-1));
  // A negative count is shown as received, but the list treats it as empty.
  EXPECT_EQ(rig.text(2, 23, 2), "-1");
  EXPECT_EQ(rig.text(1, 46, 14), "SV   EL    AZI");
  EXPECT_EQ(rig.text(2, 46, 15), kBlankSatellite);
}

// Twelve entries fill rows 28 to 39 first, so that the single entry which follows has eleven old
// rows to blank.
TEST_F(ChannelPages, DifferentialEntriesStatusAndCounts) {
  deliver(rig, handle_talvex_1005, frame_1005(12));
  deliver(rig, handle_talvex_1005, frame_1005(1).word(9, 0x0002));
  // 0x0045 is 5 plus 0x40, and that upper bit is the first of the seven digits.
  EXPECT_EQ(rig.text(28, 70, 10), " 5 1000000");  // 0x0045: satellite 5, only E
  for (int row = 29; row <= 39; ++row) EXPECT_EQ(rig.text(row, 70, 11), kBlankDifferential) << row;
  EXPECT_EQ(rig.text(24, 69, 8), "DISABLED");
  EXPECT_EQ(rig.text(22, 78, 1), "0");

  // The marker stands in row 40, directly below the last entry, where a thirteenth of the 20
  // announced entries would be written.
  put_text_at(rig.v, "XTRACT ON", 40, 63);
  deliver(rig, handle_talvex_1005, frame_1005(20));
  EXPECT_EQ(rig.text(39, 70, 3), "31 ");
  EXPECT_EQ(rig.text(40, 63, 17), "XTRACT ON        ");
  deliver(rig, handle_talvex_1005, frame_1005(-3));
  EXPECT_EQ(rig.text(28, 70, 11), kBlankDifferential);
  EXPECT_EQ(rig.text(24, 69, 8), "ENABLED ");
}

// The tracked count is worked out anew from each summary, so it has to fall from 8 to 0 and not
// keep the earlier channels.
TEST_F(ChannelPages, TrackedChannelCountFollowsEveryChannelSummary) {
  deliver(rig, handle_talvex_1002, frame_1002());
  EXPECT_EQ(rig.v.pages.tracked_channel_count, 8);
  // 0x000B has bits 0, 1 and 3 set. The clear bit 2 is V, the one that makes a channel count as
  // tracked, and it is the 0 in "1011".
  TestFrame none = frame_1002();
  for (int c = 0; c < 12; ++c)
    none.word(Words1002::channel(c) + Words1002::kStatus, 0x000B);  // U, E, C but not V
  deliver(rig, handle_talvex_1002, none);
  EXPECT_EQ(rig.v.pages.tracked_channel_count, 0);
  EXPECT_EQ(rig.text(2, 20, 3), " 0/");
  EXPECT_EQ(rig.text(28, 10, 4), "1011");
}

// Positions arrive in centimetres and show one decimal, so -123456 becomes -1234.6; velocities
// arrive in centimetres per second and show two. The offsets go up by 2 because a longword takes
// two frame words. 2000000000 is close to the signed 32-bit limit of 2147483647 and must still fit
// its ten columns.
TEST_F(ChannelPages, ReducedNavigationFields) {
  using W = Words1009;
  TestFrame f(1009, 16);
  f.word(W::kSequence, 7).word(W::kMeasurementSequence, -2);
  f.longword(W::kPosition, -123456).longword(W::kPosition + 2, 100);
  f.longword(W::kPosition + 4, 2000000000);
  f.longword(W::kVelocity, -1).longword(W::kVelocity + 2, 99999).longword(W::kVelocity + 4, 0);
  deliver(rig, handle_talvex_1009, f);
  EXPECT_EQ(rig.text(7, 31, 13), "00007 M -0002");
  EXPECT_EQ(rig.text(18, 8, 10), "   -1234.6");
  EXPECT_EQ(rig.text(19, 8, 10), "       1.0");
  EXPECT_EQ(rig.text(20, 8, 10), "20000000.0");
  EXPECT_EQ(rig.text(18, 24, 6), " -0.01");
  EXPECT_EQ(rig.text(19, 24, 6), "999.99");
  EXPECT_EQ(rig.text(20, 24, 6), "  0.00");
}

}  // namespace
