#include "host/terminal/colour_map.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  int fg, bg, colours;
  TerminalColour expected;
};

const Case kCases[] = {
    // 16 or more colours: PC order (blue 1, cyan 3, red 4, brown 6) to terminal order
    {7, 0, 256, {7, 0, false, false}},
    {1, 0, 256, {4, 0, false, false}},
    {3, 4, 256, {6, 1, false, false}},
    {6, 0, 16, {3, 0, false, false}},
    {14, 1, 256, {11, 4, false, false}},
    {15, 9, 16, {15, 12, false, false}},
    {8, 0, 256, {8, 0, false, false}},
    // 8 colours: bright text is bold, bright backgrounds lose their brightness
    {14, 1, 8, {3, 4, true, false}},
    {15, 12, 8, {7, 1, true, false}},
    {2, 9, 8, {2, 4, false, false}},
    // ... and text that would vanish into its background turns black or white
    {14, 6, 8, {0, 3, false, false}},
    {9, 1, 8, {7, 4, false, false}},
    {8, 0, 8, {7, 0, false, false}},
    {0, 0, 8, {0, 0, false, false}},  // equal on the PC too: left as it is
    // no colours: reverse video for text on a brighter background
    {7, 0, 0, {7, 0, false, false}},
    {15, 1, 0, {7, 0, true, false}},
    {0, 7, 0, {7, 0, false, true}},
    {1, 14, 2, {7, 0, false, true}},
};

TEST(ColourMap, MapsPcColoursForEachKindOfTerminal) {
  for (const Case& c : kCases) {
    TerminalColour t = map_pc_colour(c.fg, c.bg, c.colours);
    EXPECT_EQ(t, c.expected) << "fg " << c.fg << " bg " << c.bg << " colours " << c.colours
                             << " got " << t.fg << "/" << t.bg << " bold " << t.bold
                             << " reverse " << t.reverse;
  }
}

TEST(ColourMap, EightColourTextStaysVisibleWhereThePcShowsIt) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      if (fg == bg) continue;
      TerminalColour t = map_pc_colour(fg, bg, 8);
      EXPECT_LT(t.fg, 8);
      EXPECT_LT(t.bg, 8);
      EXPECT_NE(t.fg, t.bg) << "fg " << fg << " bg " << bg;
    }
  }
}

}  // namespace
