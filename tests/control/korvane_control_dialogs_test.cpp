// The initialisation, port, built-in test, elevation mask and reset dialogs in KORVANE binary:
// keys and answers in, the frames on the wire (reals written out in the KORVANE formats).
#include <gtest/gtest.h>

#include "korvane/korvane_frames.h"
#include "rig/dialog_rig.h"

namespace {

// A KORVANE frame as the program sends it: data words given as {frame word, value} pairs.
std::vector<uint8_t> korvane_frame(uint16_t number, int data_words,
                                   std::initializer_list<std::pair<int, uint16_t>> words) {
  std::vector<uint16_t> data(static_cast<size_t>(data_words), 0);
  for (auto [word, value] : words) data[static_cast<size_t>(word - 6)] = value;
  return encode_binary_frame(number, 0x1000, data);
}

}  // namespace

TEST(KorvaneControlDialogs, EachDialogSendsItsFrame) {
  // The rig's clock reads 01:46 on 9 September 2001, local time, on a machine that keeps UTC:
  // the UTC offset starts at 0.
  const SentCase cases[] = {
      {"F1", {"", "", "", "", "", ""},
       korvane_frame(201, 30, {{6, 0x0004}, {30, 1}, {31, 46}, {33, 9}, {34, 9}, {35, 2001}}),
       "INITIALIZING RECEIVER TIME"},
      {"F1", {"", "", "", "", "", "2080"}, {}, ""},
      {"F2", {"-33.5", "151.25", "100", "10", "90", "-1.5"},
       korvane_frame(201, 30,
                     {{6, 0x000A},
                      {16, 0x7380}, {17, 0xEF8F}, {18, 0x95AD},  // -33.5 degrees in radians
                      {19, 0x7482}, {20, 0xA7B6}, {21, 0x28F2},  // 151.25 degrees
                      {22, 0x0087}, {23, 0x4800},                // 100 m
                      {24, 0x0084}, {25, 0x2000},                // east 10 m/s
                      {26, 0x7E4E}, {27, 0x307D},                // north 6.1e-16 m/s
                      {28, 0x0081}, {29, 0xC000}}),              // up -1.5 m/s
       ""},
      // No 3D fix yet: the position hold with the position last reported (none: 0).
      {"F3", {"250.75"}, korvane_frame(201, 30, {{6, 0x000A}, {22, 0x0088}, {23, 0x7AC0}}), nullptr},
      {"F3", {"Esc"}, {}, ""},
      {"S-F1", {"4800", "e", "8", "1"}, korvane_frame(217, 7, {{8, 4}, {9, 1}, {10, 1}, {11, 8}}),
       nullptr},
      {"S-F1", {"", "o", "7", "2"}, korvane_frame(217, 7, {{8, 5}, {9, 0}, {10, 2}, {11, 7}}),
       nullptr},
      {"S-F1", {"19200", "N", "8", "1"}, {}, "INVALID PORT SETTINGS"},
      {"S-F1", {"9600", "M", "8", "1"}, {}, "INVALID PORT SETTINGS"},
      {"F8", {}, korvane_frame(202, 2, {}), nullptr},
      {"C-F8", {""}, korvane_frame(208, 3, {{6, 0x0203}, {7, 0xFFFF}, {8, 0xFFFF}}), nullptr},
      {"C-F8", {"-15"}, korvane_frame(208, 3, {{6, 0x0D03}, {7, 0xFFFF}, {8, 0xFFFF}}), nullptr},
      {"C-F8", {"7.5"}, korvane_frame(208, 3, {{6, 0x0103}, {7, 0xFFFF}, {8, 0xFFFF}}), nullptr},
      {"F11", {}, korvane_frame(201, 30, {{6, 0x0010}}), "RESTARTING RECEIVER"},
      {"M-r", {}, korvane_frame(201, 30, {{6, 0x0010}}), "RESTARTING RECEIVER"},
      {"C-s", {}, command_frame(1380, {1}), nullptr},
  };
  expect_sent("-C1KB", cases);
}

TEST(KorvaneControlDialogs, AltitudeInThreeDimensionsAndThePositionHoldAfterIt) {
  DialogRig rig("-C1KB");
  deliver(rig, navigation_frame(0));  // 3D at -0.5 rad, 2.5 rad, 12.5 m
  rig.run();
  rig.take_sent_gps();
  rig.dialog("F3", {"250.75"});
  EXPECT_EQ(frame_words(rig.take_sent_gps()),
            frame_words(korvane_frame(204, 2, {{6, 0x0088}, {7, 0x7AC0}})));
  // The elevation mask kept for the satellite selection.
  rig.dialog("C-F8", {"-15"});
  rig.take_sent_gps();
  rig.dialog("C-F9", {"1"});
  EXPECT_EQ(frame_words(rig.take_sent_gps()),
            frame_words(korvane_frame(208, 3, {{6, 0x0D03}, {7, 0xFFFE}, {8, 0xFFFF}})));
}
