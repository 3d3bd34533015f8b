/*
 * Copies the screen into a flat array, row after row, and compares two such arrays row by row to
 * find the columns to redraw.
 */
#include "host/terminal/frame_diff.h"

#include <algorithm>

void capture_frame(const TextScreen& screen, ScreenFrame& frame) {
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      frame[static_cast<size_t>((r - 1) * kScreenCols + (c - 1))] = screen.cell(r, c);
    }
  }
}

std::vector<ChangedSpan> changed_spans(const ScreenFrame* drawn, const ScreenFrame& now) {
  std::vector<ChangedSpan> spans;
  for (int r = 1; r <= kScreenRows; ++r) {
    const auto begin = static_cast<size_t>((r - 1) * kScreenCols);
    if (drawn == nullptr) {
      spans.push_back({r, 1, kScreenCols});
      continue;
    }
    const auto* a = drawn->data() + begin;
    const auto* b = now.data() + begin;
    // This check also bounds the two scans below, which stop only at a differing cell.
    if (std::equal(a, a + kScreenCols, b)) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = kScreenCols - 1;
    while (a[last] == b[last]) --last;
    // Indexes 4 and 9 differing give columns 5 to 10, unchanged cells between included.
    spans.push_back({r, first + 1, last + 1});
  }
  return spans;
}
