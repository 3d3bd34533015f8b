/*
 * Checks that changed_spans gives one span per differing row, as row, first column and last
 * column, all counted from 1. The tests write to a TextScreen, capture it into frames before and
 * after, and compare the two.
 */
#include "host/terminal/frame_diff.h"

#include <gtest/gtest.h>

TEST(FrameDiff, FirstFrameIsDrawnWhole) {
  TextScreen s;
  ScreenFrame now;
  capture_frame(s, now);
  auto spans = changed_spans(nullptr, now);
  ASSERT_EQ(spans.size(), static_cast<size_t>(kScreenRows));
  EXPECT_EQ(spans.front(), (ChangedSpan{1, 1, 80}));
  EXPECT_EQ(spans.back(), (ChangedSpan{43, 1, 80}));
}

TEST(FrameDiff, OnlyChangedCellsOfChangedRows) {
  TextScreen s;
  ScreenFrame before, after;
  capture_frame(s, before);
  capture_frame(s, after);
  EXPECT_TRUE(changed_spans(&before, after).empty());

  s.set_position(3, 5);
  s.write("x");
  s.set_position(3, 70);
  s.write("y");
  s.set_background(1);  // the same blank in another colour is a change too
  s.set_position(20, 40);
  s.write(" ");
  capture_frame(s, after);
  // Row 3 changed only at columns 5 and 70, yet gives the single span 5 to 70: unchanged cells
  // between two differences are included.
  EXPECT_EQ(changed_spans(&before, after),
            (std::vector<ChangedSpan>{{3, 5, 70}, {20, 40, 40}}));
}

TEST(FrameDiff, SpanRunsFromFirstToLastDifference) {
  TextScreen s;
  ScreenFrame before, after;
  capture_frame(s, before);
  s.set_position(10, 1);
  s.write("a");
  s.set_position(10, 80);
  s.set_text_color(12);
  s.write_char(' ');  // same character, new colour, at the row's last cell; wraps to row 11
  capture_frame(s, after);
  auto spans = changed_spans(&before, after);
  // The wrap moves only the position; no cell of row 11 differs, so it adds no span.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0], (ChangedSpan{10, 1, 80}));
}
