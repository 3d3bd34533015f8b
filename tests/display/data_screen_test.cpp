// One stream of navigation, channel, satellite, differential and settings messages, received on
// the GPS port, fills the data screen: every field is checked where it stands once the stream
// has passed. Shared fields show the last message that writes them.
#include <gtest/gtest.h>

#include "display/nav_test_frames.h"

namespace {

struct Field {
  int row, col;
  const char* text;
};

TEST(DataScreen, NavigationChannelSatelliteDifferentialAndSettingsStreamFillsTheScreen) {
  Rig rig;
  rig.start();
  rig.run();  // the loop opens the GPS port
  for (const TestFrame& f : {frame_1000(), frame_1002(), frame_1003(), frame_1005(), frame_1012()})
    rig.feed_gps(f.bytes());
  rig.run();

  const Field fields[] = {
      // Solution status and time (1000), time of week and week (1002), sequence (1012).
      {1, 7, " DGPS"}, {1, 21, "   7"}, {2, 7, "     "}, {3, 8, "P D "},
      {1, 36, "06/21/23"}, {2, 34, "  14:05:09"},
      {3, 35, "345601.00"}, {4, 35, "005000000"}, {5, 32, "2251 "}, {5, 41, "THU"},
      {7, 31, "00046"}, {7, 39, "00041"},
      // Position, speeds and course, datum, polar, WCNT (1000).
      {14, 6, " S33\xF8" "30.0084'"}, {15, 6, "E151\xF8" "14.9986'"}, {16, 6, "    12345.67"},
      {10, 18, "    -30"}, {14, 36, " 10.00"}, {14, 24, " 18.37"}, {15, 25, " 90.0\xF8"},
      {16, 24, " -0.01"}, {15, 36, " -2.50"}, {11, 22, " 47"}, {12, 24, "0"}, {12, 32, "  0%"},
      {22, 7, "      1.5"}, {23, 7, "      2.5"}, {24, 7, "       30"}, {25, 7, "     0.12"},
      {22, 22, "      1235"}, {23, 23, "        2"}, {24, 22, "       -50"}, {25, 23, "     0.01"},
      {41, 63, "         "},
      // Channel summary (1002) and tracked count beside the visible count (1003).
      {28, 2, " 1   2  1101  30"}, {35, 2, " 8   9  1101  37"},
      {36, 2, " 9  10  0010  38"}, {39, 2, "12  13  0010  41"}, {2, 20, " 8/ 8"},
      // DOPs and visible satellites (1003).
      {4, 19, "  1.50"}, {5, 19, "  2.20"}, {6, 19, "  1.10"}, {7, 19, "  1.90"}, {8, 19, "  0.90"},
      {2, 46, " 3   2.9\xF8  274\xF8"}, {3, 46, " 5  13.2\xF8  308\xF8"},
      {4, 46, " 7  23.5\xF8  343\xF8"}, {5, 46, " 9  33.8\xF8   17\xF8"},
      {6, 46, "11  44.1\xF8   52\xF8"}, {7, 46, "13  54.4\xF8   86\xF8"},
      {8, 46, "15  64.7\xF8  120\xF8"}, {9, 46, "17  75.1\xF8  155\xF8"},
      {10, 46, "               "}, {13, 46, "               "},
      // Differential status (1005).
      {22, 68, " 123"}, {23, 69, "  7"}, {24, 69, "ENABLED "}, {22, 78, "1"},
      {28, 70, " 5 1000000"}, {29, 70, " 7 1111111"}, {30, 70, "12 0001010"},
      {31, 70, "           "}, {39, 70, "           "},
      // User settings (1012).
      {3, 21, " 5.0"}, {5, 8, " 4 AD"}, {6, 6, "WCDASPL"}, {7, 8, " LAKE"}, {9, 8, "  300"},
      {10, 8, "   30"}, {11, 8, "   50"}, {12, 8, "   75"}, {14, 50, " 1  3      "},
      // The time tag of the last message received.
      {6, 36, "  123460"},
  };
  for (const Field& f : fields) {
    std::string want(f.text);
    EXPECT_EQ(rig.text(f.row, f.col, static_cast<int>(want.size())), want)
        << "row " << f.row << ", column " << f.col << "\n" << rig.dump();
  }
  EXPECT_STREQ(rig.v.pages.navigation_status_text, " DGPS");
  EXPECT_EQ(rig.v.pages.tracked_channel_count, 8);
}

}  // namespace
