// The user settings (1012) and receiver identification (1011) pages.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_output.h"
#include "display/nav_test_frames.h"

namespace {

using W = Words1012;
using I = Words1011;

// Each test gets its own started rig, and show() calls the handler directly, so byte framing plays
// no part here. Repeated show() calls in a test draw over the same screen, which is how leftovers
// of an earlier, longer text are caught.
class SettingsPages : public ::testing::Test {
 protected:
  void SetUp() override { rig.start(); }
  void show(const TestFrame& f) { deliver(rig, handle_talvex_1012, f); }
  Rig rig;
};

TEST_F(SettingsPages, EnableLetters) {
  // Bit 0 shows W when set, but bits 1 to 6 blank C, D, A, S, P and L when set. So 0x0014, bits 2
  // and 4, loses D and S, and W too because bit 0 is clear. Bits 7 to 15 change nothing, as 0xFF81
  // shows.
  const struct {
    int bits;
    const char* shown;
  } cases[] = {{0x0001, "WCDASPL"}, {0x007E, "       "}, {0x0000, " CDASPL"}, {0x0014, " C A PL"},
               {0xFF81, "WCDASPL"}};
  for (const auto& c : cases) {
    show(frame_1012().word(W::kEnableBits, c.bits));
    EXPECT_EQ(rig.text(6, 6, 7), c.shown) << c.bits;
  }
}

TEST_F(SettingsPages, PlatformNamesAndIndexesWithoutOne) {
  const struct {
    int index;
    const char* shown;
  } cases[] = {{0, "  DEF"}, {3, " LAKE"}, {6, " HIGH"}, {7, "     "}, {-1, "     "}};
  // The order matters: index 7 follows 6, so its five blanks also prove that HIGH was erased.
  for (const auto& c : cases) {
    show(frame_1012().word(W::kPlatform, c.index));
    EXPECT_EQ(rig.text(7, 8, 5), c.shown) << c.index;
  }
}

TEST_F(SettingsPages, ValidityTextCarriesTheMinimumAndTheFlagLetters) {
  show(frame_1012().word(W::kValidityBits, 0x0001).word(W::kValidityMinSatellites, 12));
  EXPECT_EQ(rig.text(5, 8, 5), "12 A ");
  show(frame_1012().word(W::kValidityBits, 0x0002).word(W::kValidityMinSatellites, 3));
  EXPECT_EQ(rig.text(5, 8, 5), " 3  D");
}

TEST_F(SettingsPages, ExcludedSatellitesStayInTheirFieldAndLeaveNoTail) {
  // Column 61 is the first one after the 11-column list at column 50, so a list one character too
  // long would damage MENU.
  put_text_at(rig.v, "MENU", 14, 61);
  const std::string row_15 = rig.row(15);
  show(frame_1012()
           .word(W::kSelectionLow, 0x0000)
           .word(W::kSelectionHigh, 0x0000));  // all 32 excluded
  EXPECT_EQ(rig.text(14, 50, 11), " 1  2  3  4");
  EXPECT_EQ(rig.text(14, 61, 4), "MENU");
  EXPECT_EQ(rig.row(15), row_15);
  // A cleared bit excludes its satellite: bit 0 of the low word is satellite 1, and bit 15 of the
  // high word is 16 + 15 + 1 = 32.
  show(frame_1012().word(W::kSelectionLow, 0xFFFE).word(W::kSelectionHigh, 0xFFFF));
  EXPECT_EQ(rig.text(14, 50, 11), " 1         ");
  show(frame_1012().word(W::kSelectionLow, 0xFFFF).word(W::kSelectionHigh, 0x7FFF));
  EXPECT_EQ(rig.text(14, 50, 11), "32         ");
  show(frame_1012().word(W::kSelectionLow, 0xFFFF).word(W::kSelectionHigh, 0xFFFF));
  EXPECT_EQ(rig.text(14, 50, 11), std::string(11, ' '));
}

TEST_F(SettingsPages, IdentificationLineOnThePromptLine) {
  TestFrame f(1011, I::kDataWords);
  f.text(I::kChannels, "12", 2)
      .text(I::kSoftwareVersion, "3.01", 4)
      .text(I::kSoftwareDate, "2023-06-21", 10)
      .text(I::kSoftwareOptions, "DGPS", 4);
  deliver(rig, handle_talvex_1011, f);
  EXPECT_EQ(rig.row(43),
            "RECEIVER CHANNELS: 12  SW VERSION: 3.01  SW DATE: 2023-06-21  SW OPTIONS: DGPS  ");
}

TEST_F(SettingsPages, IdentificationTextsWithoutNulEndAtTheirFieldAndTheLineAtThePromptLine) {
  put_text_at(rig.v, "TOP", 1, 1);
  put_text_at(rig.v, "SECOND PROMPT", 42, 1);
  TestFrame f(1011, I::kDataWords);
  f.text(I::kChannels, "CCCCCCCCCCCCCCCCCCCC", 20)
      .text(I::kSoftwareVersion, "VVVVVVVVVVVVVVVVVVVV", 20);
  f.text(I::kSoftwareDate, "DDDDDDDDDDDDDDDDDDDD", 20)
      .text(I::kSoftwareOptions, "OOOOOOOOOOOOOOOOOOOO", 20);
  deliver(rig, handle_talvex_1011, f);
  // The first two texts and their labels fill 75 columns, so the D of DATE would fall in column
  // 79. The line stops before it and the rest is blank.
  EXPECT_EQ(rig.text(43, 1, 80),
            "RECEIVER CHANNELS: CCCCCCCCCCCCCCCCCCCC  SW VERSION: VVVVVVVVVVVVVVVVVVVV  SW   ");
  EXPECT_EQ(rig.text(1, 1, 3), "TOP");  // nothing scrolled
  EXPECT_EQ(rig.text(42, 1, 13), "SECOND PROMPT");
}

TEST_F(SettingsPages, IdentificationControlBytesAreBlanksAndScrollNothing) {
  put_text_at(rig.v, "TOP", 1, 1);
  TestFrame f(1011, I::kDataWords);
  // Each control byte takes one blank, so the three between 3 and 1 give three columns.
  f.text(I::kChannels, "1\n2", 3).text(I::kSoftwareVersion, "3\r\b\a1", 5);
  deliver(rig, handle_talvex_1011, f);
  EXPECT_EQ(rig.text(43, 1, 41), "RECEIVER CHANNELS: 1 2  SW VERSION: 3   1");
  EXPECT_EQ(rig.text(1, 1, 3), "TOP");
  EXPECT_EQ(rig.screen.bell_count(), 0);
}

}  // namespace
