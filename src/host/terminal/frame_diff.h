// The part of the screen that changed between the frame last drawn and the model now, so the
// renderer sends only that.
#pragma once

#include <array>
#include <vector>

#include "host/text_screen.h"

using ScreenFrame = std::array<ScreenCell, kScreenRows * kScreenCols>;

// Columns first_col ... last_col (from 1) of a row (from 1) differ from the frame drawn.
struct ChangedSpan {
  int row = 1;
  int first_col = 1;
  int last_col = kScreenCols;
  bool operator==(const ChangedSpan&) const = default;
};

// Copies the model's cells into a frame.
void capture_frame(const TextScreen& screen, ScreenFrame& frame);

// One span per row that differs, from its first to its last differing cell; identical rows
// are skipped. Without a frame drawn (`drawn` null) every row is one full span.
std::vector<ChangedSpan> changed_spans(const ScreenFrame* drawn, const ScreenFrame& now);
