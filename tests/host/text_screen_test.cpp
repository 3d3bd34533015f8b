#include "host/text_screen.h"

#include <gtest/gtest.h>

#include <string>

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

// A text written whole leaves the screen, position, bells and change count that writing it a
// character at a time does: runs that reach the last column, wrap, scroll or hold controls.
TEST(TextScreen, WritingATextIsWritingEachCharacter) {
  struct Case {
    int row, col;
    std::string text;
  };
  const Case cases[] = {{1, 1, "PLAIN FIELD"},
                        {3, 75, "ACROSS THE ROW END"},
                        {kScreenRows, 78, "SCROLLS"},
                        {10, 5, "A\aB\rC\bD\nE"},
                        {7, 80, "X"},
                        {kScreenRows, 1, std::string(3 * kScreenCols + 7, '#') + "\n\n"},
                        {2, 79, "\n"},
                        {4, 4, ""}};
  for (const Case& c : cases) {
    TextScreen whole;
    TextScreen each;
    for (TextScreen* s : {&whole, &each}) {
      s->set_position(kScreenRows, 1);
      s->write_char('q');  // a row that scrolls shows its content moving
      s->set_position(c.row, c.col);
    }
    whole.write(c.text);
    for (char ch : c.text) each.write_char(static_cast<uint8_t>(ch));
    EXPECT_TRUE(whole == each) << c.text;
    EXPECT_EQ(whole.row(), each.row()) << c.text;
    EXPECT_EQ(whole.col(), each.col()) << c.text;
    EXPECT_EQ(whole.bell_count(), each.bell_count()) << c.text;
    EXPECT_EQ(whole.generation(), each.generation()) << c.text;
  }
}
