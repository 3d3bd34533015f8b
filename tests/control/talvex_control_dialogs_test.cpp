// The initialisation, port, built-in test, dead-reckoning and elevation mask dialogs in TALVEX
// binary: keys and answers in, the frames on the wire and the prompt line out.
#include <gtest/gtest.h>

#include "control/time_init.h"
#include "rig/dialog_rig.h"

namespace {

// Message 1200 from its data words 6-26 given as {frame word, value} pairs.
std::vector<uint8_t> frame_1200(std::initializer_list<std::pair<int, uint16_t>> words) {
  // Words 6 to 26 make 21 data words, so frame word w sits at index w - 6: {7, 0x0004} lands at
  // index 1. Words not listed stay 0, which means a case also fails when the dialog fills a word
  // it should have left alone. A frame word outside 6-26 would index past the vector.
  std::vector<uint16_t> data(21, 0);
  for (auto [word, value] : words) data[static_cast<size_t>(word - 6)] = value;
  return command_frame(1200, data);
}

}  // namespace

// An empty answer takes the offered default and Esc at any prompt drops the frame. For F1 the
// answers run offset, minute, hour, day, month, year. A two-digit year from 80 to 99 belongs to
// the 1900s and one from 0 to 79 to the 2000s, so 80 gives 1980 and 79 gives 2079; 150 and 2080
// are refused and nothing is sent.
TEST(TalvexControlDialogs, EachDialogSendsItsFrame) {
  // The rig's clock reads 01:46 on 9 September 2001, local time, on a machine that keeps UTC:
  // the UTC offset starts at 0.
  const SentCase cases[] = {
      {"F1", {"", "", "", "", "", ""},
       frame_1200({{7, 0x0004}, {11, 9}, {12, 9}, {13, 2001}, {14, 1}, {15, 46}}),
       "INITIALIZING RECEIVER TIME"},
      {"F1", {"0", "30", "12", "31", "12", "5"},
       frame_1200({{7, 0x0004}, {11, 31}, {12, 12}, {13, 2005}, {14, 12}, {15, 30}}), nullptr},
      {"F1", {"", "", "", "", "", "85"},
       frame_1200({{7, 0x0004}, {11, 9}, {12, 9}, {13, 1985}, {14, 1}, {15, 46}}), nullptr},
      {"F1", {"", "", "", "", "", "79"},
       frame_1200({{7, 0x0004}, {11, 9}, {12, 9}, {13, 2079}, {14, 1}, {15, 46}}), nullptr},
      {"F1", {"", "", "", "", "", "80"},
       frame_1200({{7, 0x0004}, {11, 9}, {12, 9}, {13, 1980}, {14, 1}, {15, 46}}), nullptr},
      {"F1", {"", "", "", "", "", "150"}, {}, ""},
      {"F1", {"", "", "", "", "", "2080"}, {}, ""},
      {"F1", {"", "", "Esc"}, {}, ""},
      {"F2", {"-33.5", "151.25", "100", "10", "90", "-1.5"},
       frame_1200({{7, 0x00F8},
                   {17, 0xD74F}, {18, 0xFC83},  // -58468529e-8 rad
                   {19, 0x07F9}, {20, 0x0FBC},  // 263981049e-8 rad
                   {21, 10000}, {23, 1000}, {25, 1570}, {26, 0xFF6A}}),
       ""},
      {"F2", {"1", "2", "3", "4", "Esc"}, {}, ""},
      // Answers past the fields' ranges are sent at the ends of the 32-bit range.
      {"F2", {"0", "0", "1e30", "-1e30", "0", "0"},
       frame_1200({{7, 0x00F8},
                   {21, 0xFFFF}, {22, 0x7FFF},
                   {23, 0x0000}, {24, 0x8000}}),
       ""},
      {"F3", {"0", "0", "123.45", "2.5", "1", "2", "1", "1"},
       command_frame(1219, {0, 0x000D, 12345, 0, 250, 0}), nullptr},
      {"F3", {"0", "1"}, command_frame(1219, {0, 0x0020, 0, 0, 0, 0}), nullptr},
      {"F3", {"0", "0", "-20", "Esc"}, {}, ""},
      {"S-F1", {"Y", "115200", "e", "8", "1", "N"},
       command_frame(1330, {0, 0x0001, 1, 0, 2, 11, 0, 0, 0, 0, 0, 0, 0, 0}), nullptr},
      {"S-F1", {"y", "0", "N", "7", "2", "12", "3", "Y", "4800", "o", "8", "1"},
       command_frame(1330, {0, 0x0003, 0, 1, 0, 0, 12, 3, 1, 0, 1, 5, 0, 0}), nullptr},
      {"S-F1", {"N", "N"}, {}, "NEITHER PORT SETTINGS VALID"},
      {"S-F1", {"Y", "14400", "N", "8", "1", "N"}, {}, "INVALID PORT SETTINGS"},
      {"S-F1", {"N", "Y", "9600", "X", "8", "1"}, {}, "INVALID PORT SETTINGS"},
      {"F8", {}, command_frame(1300, {0, 0}), nullptr},
      {"F7", {"", "", "", "", "", "", "", ""},
       command_frame(1270, {0, 100, 10, 0, 3, 563, 22142, 2485, 0}), "INITIALIZING DR"},
      {"F7", {"1.5", "0.016", "0", "N", "n"},
       command_frame(1270, {0, 150, 2, 0, 0, 563, 22142, 2485, 0}), nullptr},
      {"F7", {"", "", "", "Y", "0.01", "1", "N"},
       command_frame(1270, {0, 100, 10, 0, 1, 1000, 100, 2485, 0}), nullptr},
      {"C-F8", {"90"}, command_frame(1212, {0, 1570}), nullptr},
      {"C-F8", {""}, command_frame(1212, {0, 174}), nullptr},
  };
  // In the frames expected above, 32-bit values go low word first: 0xD74F, 0xFC83 is 0xFC83D74F,
  // or -58468529. Metres are sent in hundredths, and angles in milliradians are cut, not rounded:
  // 90 degrees is 1570.8 and goes out as 1570.
  expect_sent("-C1TB", cases);
}

// The second F3 dialog answers 1 to both of its prompts and gives no altitude, yet its frame must
// carry the altitude and deviation words of the first one.
TEST(TalvexControlDialogs, AltitudeClearRepeatsThePreviousUse) {
  DialogRig rig;
  // -12.5 becomes -1250 hundredths, 0xFFFFFB1E, sent as 0xFB1E then 0xFFFF; 0.75 becomes 75.
  rig.dialog("F3", {"0", "0", "-12.5", "0.75", "0", "1", "1", "0"});
  EXPECT_EQ(frame_words(rig.take_sent_gps()),
            frame_words(command_frame(1219, {0, 0x0006, 0xFB1E, 0xFFFF, 75, 0})));
  EXPECT_DOUBLE_EQ(rig.v.korvane.initialisation_altitude, -12.5);
  // The two answers of 1 add 0x0010 and 0x0020 to the earlier flags, so 0x0006 turns into 0x0036.
  rig.dialog("F3", {"1", "1"});
  EXPECT_EQ(frame_words(rig.take_sent_gps()),
            frame_words(command_frame(1219, {0, 0x0036, 0xFB1E, 0xFFFF, 75, 0})));
}

// The values sent become the next defaults, so a dialog answered with nothing but empty lines has
// to rebuild the frame sent before it.
TEST(TalvexControlDialogs, DeadReckoningOffersWhatWasSentLast) {
  DialogRig rig;
  rig.dialog("F7", {"2.5", "1", "0.2", "N", "Y", "3000"});
  // The first frame is taken off the wire here; otherwise the check below would see both frames.
  rig.take_sent_gps();
  // Six empty answers are needed because the remembered Y at the fifth prompt brings up the sixth,
  // where 3000 is offered.
  rig.dialog("F7", {"", "", "", "", "", ""});
  EXPECT_EQ(frame_words(rig.take_sent_gps()),
            frame_words(command_frame(1270, {0, 250, 100, 20, 2, 563, 22142, 3000, 0})));
}

// Esc comes right after the offset, so the offset has to be stored and written to the file as soon
// as it is answered, not when the dialog completes.
TEST(TalvexControlDialogs, TimeInitKeepsTheOffsetInTheSettingsFile) {
  DialogRig rig;
  rig.dialog("F1", {"-5", "Esc"});
  EXPECT_EQ(rig.v.config.utc_offset, -5);
  EXPECT_NE(rig.read_file("vestor.cfg").find("UTC OFFSET -5\n"), std::string::npos);
}

// The offset is added to the local hour. 20 + 8 gives 28, which becomes hour 4 of the next day,
// and from 31 December that also moves the month and the year.
TEST(UtcDefaults, OffsetMovesTheHourAndTheDate) {
  struct Case {
    LocalDateTime local;
    int offset;
    UtcDateTime expected;
  };
  // The two structs list their fields in opposite order: local time runs from year to minute, the
  // expected time from minute to year. The three April cases stand on both sides of the carry: 12
  // + 12 reaches 24 and moves the date, 12 + 11 stays on the same day.
  const Case cases[] = {
      {{2004, 12, 31, 20, 15}, 8, {15, 4, 1, 1, 2005}},
      {{2005, 3, 1, 2, 0}, -5, {0, -3, 1, 3, 2005}},  // below 0 is left as it is
      {{2008, 2, 28, 23, 59}, 1, {59, 0, 1, 3, 2008}},  // February always has 28 days
      {{2005, 4, 30, 12, 0}, 12, {0, 0, 1, 5, 2005}},
      {{2005, 4, 29, 12, 0}, 12, {0, 0, 30, 4, 2005}},
      {{2005, 4, 29, 12, 0}, 11, {0, 23, 29, 4, 2005}},
  };
  for (const Case& c : cases) {
    UtcDateTime t = utc_defaults(c.local, c.offset);
    // The fields are compared as arrays so that a failure reports all five values at once.
    EXPECT_EQ((std::array{t.minute, t.hour, t.day, t.month, t.year}),
              (std::array{c.expected.minute, c.expected.hour, c.expected.day, c.expected.month,
                          c.expected.year}))
        << c.local.day << "/" << c.local.month << " " << c.local.hour << " " << c.offset;
  }
}
