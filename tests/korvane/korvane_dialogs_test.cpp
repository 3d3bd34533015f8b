// The KORVANE binary branches of the receiver command keys: the frame each sends, word for
// word against one built here, what they keep, and a cancel that sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counters/counter_lists.h"
#include "korvane/korvane_frames.h"

namespace {

// Each row holds a key, the answers typed into its prompts in order, and the frame that must
// follow, given as a message number and its data words.
struct DialogCase {
  const char* key;
  std::vector<std::string> answers;  // "" accepts the default
  uint16_t number;
  std::vector<uint16_t> data;
  const char* prompt_after;  // the prompt line afterwards ("" for blank)
};

// Message 201 carries 30 data words. All stay zero except the control word in front, so a test
// that needs a position fills d[10] to d[17] itself.
std::vector<uint16_t> initialisation(uint16_t control) {
  std::vector<uint16_t> d(30, 0);
  d[0] = control;
  return d;
}

// Row order matters, because all rows run in one program. The C-F9 rows show it: 5 clears bit 4 of
// the low mask (0xFFEF), 20 then clears bit 20 - 17 = 3 of the high mask (0xFFF7) with the low one
// still 0xFFEF, and 33 sends both unchanged. An Enter does not repeat the last answer: the second
// C-F10 row sends 90 where 60 was given before.
const DialogCase kDialogCases[] = {
    {"S-F9", {"", "0", "", ""}, 213, {111, 5, 1, 0, 0x0600, 0, 0}, ""},
    {"S-F9", {"0", "1", "0", "0"}, 213, {111, 4, 0, 0, 0x0100, 0, 0}, ""},
    {"S-F10", {}, 213, {112, 5, 1, 0, 0, 0, 0}, "REQUESTING EPHEMERIS"},
    {"S-F11", {}, 213, {113, 5, 1, 0, 0, 0, 0}, "REQUESTING IONO AND UTC DATA"},
    {"C-F3", {"1"}, 201, initialisation(0x0080), "TURNING STATIC NAV ON "},
    {"C-F3", {""}, 201, initialisation(0x0000), "TURNING STATIC NAV OFF "},
    {"C-F5", {""}, 201, initialisation(0x0040), ""},
    {"C-F5", {"1"}, 201, initialisation(0x0000), ""},
    {"C-F9", {"5"}, 208, {0x0203, 0xFFEF, 0xFFFF}, ""},
    {"C-F9", {"20"}, 208, {0x0203, 0xFFEF, 0xFFF7}, ""},  // the masks are kept
    {"C-F9", {"33"}, 208, {0x0203, 0xFFEF, 0xFFF7}, ""},  // no such satellite
    {"C-F10", {"1", "0", "60", "1", "30", "2", "5", "0"}, 209, {1, 0, 0, 60, 5, 0, 496, 2}, ""},
    {"C-F10", {"", "", "", "", "", "", "", ""}, 209, {1, 1, 1, 90, 1, 0, 720, 1}, ""},
    {"C-F11", {"2", "60", "30"}, 211, {3, 2, 60, 30, 0, 0}, ""},
};

class KorvaneDialogs : public ::testing::Test {
 protected:
  // The cases run one after the other in one program, so what a dialog keeps carries on.
  void SetUp() override {
    ASSERT_EQ(rig.start({"-C1KB"}), 0);
    rig.run();
    // Drops whatever was sent while starting, so that the next take_sent_gps returns the dialog's
    // frame alone.
    rig.take_sent_gps();
  }
  void dialog(const char* key, const std::vector<std::string>& answers) {
    rig.press(key);
    for (const std::string& a : answers) {
      if (a.empty())
        rig.press_in_prompt("Enter");
      else
        rig.answer(a);
    }
    rig.run();
  }
  Rig rig;
};

TEST_F(KorvaneDialogs, EachSendsItsFrameWordForWord) {
  for (const DialogCase& c : kDialogCases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.answers.size()) + " answers");
    // Read afresh for each row, since several rows send the same message number and the count runs
    // on through the table.
    uint32_t before = *korvane_counter(rig.v.display, c.number);
    dialog(c.key, c.answers);
    EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(c.number, 0x1000, c.data));
    EXPECT_EQ(*korvane_counter(rig.v.display, c.number), before + 1);
    std::string prompt = c.prompt_after;
    // One column more than the prompt is read, so leftover text behind it fails too. For an empty
    // prompt this checks that column 1 is blank.
    EXPECT_EQ(rig.text(43, 1, static_cast<int>(prompt.size()) + 1), prompt + " ") << rig.dump();
  }
}

TEST_F(KorvaneDialogs, NavValiditySendsTheLastPositionAndKeepsTheAnswer) {
  // The dialog sends the last position received, so a navigation solution has to arrive first.
  deliver(rig, navigation_frame(0));
  rig.take_sent_gps();
  dialog("C-F1", {"1"});
  std::vector<uint16_t> data = initialisation(0x000A);
  // The low byte of the first word is the exponent, where 0x81 stands for 1.0, and the high byte
  // of the last word holds the sign and top fraction bits. 2.5 is 1.25 x 2, which gives 0x82 and
  // 0x20.
  data[10] = 0x0080, data[11] = 0x0000, data[12] = 0x8000;  // -0.5 rad
  data[13] = 0x0082, data[14] = 0x0000, data[15] = 0x2000;  // 2.5 rad
  data[16] = 0x0084, data[17] = 0x4800;                     // 12.5 m
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(201, 0x1000, data));
  EXPECT_TRUE(rig.v.dialogs.three_sv_acquisition);
}

TEST_F(KorvaneDialogs, SatelliteSelectionListsTheDisabledAndTogglesBack) {
  dialog("C-F9", {"3"});
  dialog("C-F9", {"17"});
  EXPECT_EQ(rig.text(14, 50, 12), " 3 17       ");
  dialog("C-F9", {"3"});
  EXPECT_EQ(rig.text(14, 50, 12), "17          ");
  // Satellite 0 enables every satellite again, which sets all bits of both masks.
  dialog("C-F9", {"0"});
  EXPECT_EQ(rig.text(14, 50, 12), std::string(12, ' '));
  EXPECT_EQ(rig.v.dialogs.satellite_mask_low, 0xFFFF);
  EXPECT_EQ(rig.v.dialogs.satellite_mask_high, 0xFFFF);
}

TEST_F(KorvaneDialogs, DgpsLengthZeroBecomesTwoAndACancelSendsNothing) {
  dialog("C-F10", {"", "", "", "", "", "", "", "0"});
  EXPECT_EQ(rig.v.shell.correction_length, 2);
  rig.take_sent_gps();
  // The cancel comes after two of the eight answers. The counter stays at 1 from the completed
  // dialog above.
  rig.press("C-F10");
  rig.answer("1");
  rig.answer("0");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_TRUE(rig.take_sent_gps().empty());
  EXPECT_EQ(*korvane_counter(rig.v.display, 209), 1u);
}

TEST_F(KorvaneDialogs, RequestsAreRefusedOutsideKorvaneBinary) {
  // A second program with its own start option, separate from the one SetUp started.
  Rig talvex;
  ASSERT_EQ(talvex.start({"-C1TB"}), 0);
  talvex.run();
  talvex.take_sent_gps();
  talvex.press("S-F10");
  talvex.run();
  EXPECT_TRUE(talvex.take_sent_gps().empty());
  EXPECT_EQ(talvex.text(43, 1, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
}

}  // namespace
