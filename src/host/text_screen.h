// The 80 x 43 colour text screen as the program sees it: cells of a CP437 byte with a text and
// a background colour, a current text position and colours, a cursor shape and a bell count.
// Everything the program shows is written here; the terminal renderer mirrors it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/screen_size.h"
#include "host/side_area.h"

constexpr uint16_t kCursorHidden = 0x2000;
constexpr uint16_t kCursorUnderline = 0x0707;

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const ScreenCell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // Fields painted when seen: the program may leave some fields to be painted later. It marks
  // the screen unsettled and names a settler; every look at the screen and every change to it
  // first runs the settler once, so whoever reads or writes the screen finds those fields
  // painted as if they had been written at once.
  using Settler = void (*)(void* context);
  void set_settler(Settler settler, void* context) {
    settler_ = settler;
    settler_context_ = context;
    if (settler == nullptr) unsettled_ = false;
  }
  void mark_unsettled() { unsettled_ = settler_ != nullptr; }
  void settle() const {
    if (!unsettled_) return;
    unsettled_ = false;
    settler_(settler_context_);
  }

  // Moves the text position; a row below 1 is row 1, a column below 1 is column 1, and
  // positions past the screen are clamped to its last row or column.
  void set_position(int row, int col);
  int row() const {
    settle();
    return row_;
  }
  int col() const {
    settle();
    return col_;
  }

  // Writes bytes at the text position in the current colours. BEL is counted, not shown;
  // CR returns to column 1; LF moves down a row; BS moves back a column. Text past column 80
  // continues on the next row, and past row 43 the screen scrolls up one row.
  void write(std::string_view text);
  void write_char(uint8_t ch);

  // Fills the screen with blanks in the current background and moves to row 1, column 1.
  void clear();

  void set_text_color(int colour) {
    settle();
    fg_ = static_cast<uint8_t>(colour & 0x0F);
  }
  void set_background(int colour) {
    settle();
    bg_ = static_cast<uint8_t>(colour & 0x0F);
  }
  int text_color() const {
    settle();
    return fg_;
  }
  int background() const {
    settle();
    return bg_;
  }

  void set_cursor_shape(uint16_t shape) {
    settle();
    if (shape != cursor_shape_) ++generation_;
    cursor_shape_ = shape;
  }
  uint16_t cursor_shape() const {
    settle();
    return cursor_shape_;
  }

  int bell_count() const {
    settle();
    return bells_;
  }
  // How often text written past the last row scrolled the screen up.
  uint64_t scroll_count() const {
    settle();
    return scrolls_;
  }

  const ScreenCell& cell(int row, int col) const;
  // The characters of one row from a column, `len` long (clipped at the row's end).
  std::string text_at(int row, int col, int len) const;
  std::string row_text(int row) const;

  // Grows whenever a cell, the cursor or the bell count changes; the renderer redraws then.
  uint64_t generation() const {
    settle();
    return generation_;
  }

  // The cells of a larger terminal outside the 80 x 43 screen (the side panels). They take no
  // part in the screen's cells, generation or comparison.
  SideArea& side() { return side_; }
  const SideArea& side() const { return side_; }

  bool operator==(const TextScreen& other) const {
    settle();
    other.settle();
    return cells_ == other.cells_;
  }

 private:
  void scroll_up();
  ScreenCell& at_cell(int row, int col);

  std::array<ScreenCell, kScreenRows * kScreenCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  uint8_t fg_ = 7;
  uint8_t bg_ = 0;
  uint16_t cursor_shape_ = kCursorUnderline;
  int bells_ = 0;
  uint64_t scrolls_ = 0;
  uint64_t generation_ = 0;
  Settler settler_ = nullptr;
  void* settler_context_ = nullptr;
  mutable bool unsettled_ = false;
  SideArea side_;
};
