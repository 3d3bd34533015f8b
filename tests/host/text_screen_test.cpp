#include "host/text_screen.h"

#include <gtest/gtest.h>

TEST(TextScreen, WritesAtPositionInCurrentColours) {
  TextScreen s;
  s.set_text_color(14);
  s.set_background(1);
  s.set_position(5, 10);
  s.write("ABC");
  EXPECT_EQ(s.text_at(5, 10, 3), "ABC");
  EXPECT_EQ(s.cell(5, 11).fg, 14);
  EXPECT_EQ(s.cell(5, 11).bg, 1);
  EXPECT_EQ(s.row(), 5);
  EXPECT_EQ(s.col(), 13);
}

TEST(TextScreen, RowBelowOneIsRowOneAndLongTextWraps) {
  TextScreen s;
  s.set_position(0, 79);
  s.write("XYZ");
  EXPECT_EQ(s.text_at(1, 79, 2), "XY");
  EXPECT_EQ(s.text_at(2, 1, 1), "Z");
}

TEST(TextScreen, ScrollsPastTheLastRow) {
  TextScreen s;
  s.set_position(1, 1);
  s.write("top");
  s.set_position(43, 80);
  s.write("AB");  // A fills the last cell, B lands on a new bottom row
  EXPECT_EQ(s.text_at(1, 1, 3), "   ");
  EXPECT_EQ(s.text_at(42, 80, 1), "A");
  EXPECT_EQ(s.text_at(43, 1, 1), "B");
}

TEST(TextScreen, ControlCharactersAndBells) {
  TextScreen s;
  s.set_position(3, 5);
  s.write("ab\a\a\rc\n");
  EXPECT_EQ(s.bell_count(), 2);
  EXPECT_EQ(s.text_at(3, 1, 6), "c   ab");
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 2);
}

TEST(TextScreen, ClearUsesCurrentBackground) {
  TextScreen s;
  s.set_position(2, 2);
  s.write("x");
  s.set_background(4);
  s.clear();
  EXPECT_EQ(s.cell(2, 2).ch, ' ');
  EXPECT_EQ(s.cell(43, 80).bg, 4);
  EXPECT_EQ(s.row(), 1);
}

TEST(TextScreen, DegreeSignIsKeptAsItsByte) {
  TextScreen s;
  s.set_position(1, 1);
  s.write("\xF8");
  EXPECT_EQ(s.cell(1, 1).ch, 0xF8);
}
