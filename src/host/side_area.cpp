/*
 * Keeps one cell for each position of the whole terminal, row by row, and moves a generation
 * counter on at a reset or a real change.
 */
#include "host/side_area.h"

#include <cstddef>

#include "host/screen_size.h"

void SideArea::reset(int rows, int cols, uint8_t fg, uint8_t bg) {
  rows_ = rows < 0 ? 0 : rows;
  cols_ = cols < 0 ? 0 : cols;
  cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), SideCell{U' ', fg, bg});
  ++generation_;
}

bool SideArea::holds(int row, int col) const {
  if (row < 1 || col < 1 || row > rows_ || col > cols_) return false;
  return row > kScreenRows || col > kScreenCols;
}

void SideArea::put(int row, int col, SideCell cell) {
  if (!holds(row, col)) return;
  // On a terminal 100 columns wide, row 44, column 1 is index 43 * 100 + 0 = 4300.
  SideCell& c = cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
  if (c == cell) return;
  c = cell;
  ++generation_;
}

SideCell SideArea::at(int row, int col) const {
  if (!holds(row, col)) return {};
  return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
}
