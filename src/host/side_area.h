// The cells of a terminal larger than 80 x 43 that lie outside the 80 x 43 screen: to its
// right and below it. The screen's own cells never live here; this area holds Unicode
// characters (block and braille drawing) in the screen's colours.
#pragma once

#include <cstdint>
#include <vector>

struct SideCell {
  char32_t ch = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const SideCell&) const = default;
};

class SideArea {
 public:
  // The whole terminal's size in rows and columns; a size not above 80 x 43 in both leaves no
  // cells outside the screen. Every cell becomes a blank in the colours given.
  void reset(int rows, int cols, uint8_t fg, uint8_t bg);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Rows and columns from 1 on the whole terminal; cells of the 80 x 43 screen and cells past
  // the area are not kept: writing them does nothing, reading them gives a blank.
  bool holds(int row, int col) const;
  void put(int row, int col, SideCell cell);
  SideCell at(int row, int col) const;
  // Grows whenever a cell changes size or content.
  uint64_t generation() const { return generation_; }

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<SideCell> cells_;
  uint64_t generation_ = 0;
};
