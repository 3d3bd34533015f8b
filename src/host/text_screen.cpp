/*
 * Applies written bytes to a fixed grid of coloured cells and keeps the text position, bell,
 * scroll and generation counts in step. The public operations settle first, so a deferred paint
 * lands before the read or change that follows it. Runs of glyphs are stored straight into their
 * row, while write_char handles controls, wrapping and scrolling. Both routes add one to the
 * generation for each byte, so the count does not depend on which route a byte took.
 */
#include "host/text_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

TextScreen::TextScreen() { clear(); }

void TextScreen::set_position(int row, int col) {
  settle();
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
}

ScreenCell& TextScreen::at_cell(int row, int col) {
  // Row by row from 1-based positions: row 2, column 1 is index 80. Nothing is clamped here, so
  // the caller must pass a position on the screen.
  return cells_[static_cast<size_t>((row - 1) * kScreenCols + (col - 1))];
}

const ScreenCell& TextScreen::cell(int row, int col) const {
  settle();
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, kScreenCols);
  return cells_[static_cast<size_t>((row - 1) * kScreenCols + (col - 1))];
}

void TextScreen::scroll_up() {
  ++scrolls_;
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenCols, cells_.end(), ScreenCell{' ', fg_, bg_});
}

void TextScreen::write_char(uint8_t ch) {
  settle();
  ++generation_;
  switch (ch) {
    case '\a':
      ++bells_;
      return;
    case '\r':
      col_ = 1;
      return;
    case '\b':
      if (col_ > 1) --col_;
      return;
    case '\n':
      if (row_ == kScreenRows) {
        scroll_up();
      } else {
        ++row_;
      }
      return;
    default:
      break;
  }
  at_cell(row_, col_) = ScreenCell{ch, fg_, bg_};
  // The wrap happens at once, not at the next glyph: one written at row 43, column 80 scrolls
  // straight away and ends up on row 42.
  if (++col_ > kScreenCols) {
    col_ = 1;
    if (row_ == kScreenRows) {
      scroll_up();
    } else {
      ++row_;
    }
  }
}

namespace {

// The bytes write_char treats as controls: BEL, BS, LF and CR.
constexpr uint32_t kControlBits = (1u << '\a') | (1u << '\b') | (1u << '\n') | (1u << '\r');
constexpr bool is_control(uint8_t ch) { return ch < 32 && ((kControlBits >> ch) & 1u) != 0; }

}  // namespace

void TextScreen::write(std::string_view text) {
  settle();
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    // Glyphs before the row's last column are stored straight into the row, as write_char
    // would store them; a control character, and a glyph in the last column (which wraps or
    // scrolls), go through write_char.
    const char* stop = at + std::min<std::ptrdiff_t>(kScreenCols - col_, end - at);
    ScreenCell* cell = &at_cell(row_, col_);
    const char* from = at;
    for (; at != stop && !is_control(static_cast<uint8_t>(*at)); ++at, ++cell)
      *cell = ScreenCell{static_cast<uint8_t>(*at), fg_, bg_};
    const auto stored = static_cast<int>(at - from);
    col_ += stored;
    generation_ += static_cast<uint64_t>(stored);
    // With five glyphs from column 78, two are stored above, the third goes to column 80 here and
    // wraps, and the loop resumes at column 1.
    if (at != end) write_char(static_cast<uint8_t>(*at++));
  }
}

void TextScreen::clear() {
  // Settling before the fill lets the blanks cover deferred fields; otherwise they would be
  // painted later onto the cleared screen.
  settle();
  cells_.fill(ScreenCell{' ', fg_, bg_});
  row_ = 1;
  col_ = 1;
  ++generation_;
}

std::string TextScreen::text_at(int row, int col, int len) const {
  settle();
  std::string out;
  // A start off the screen gives an empty string, where cell would clamp it.
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return out;
  for (int c = col; c <= kScreenCols && c < col + len; ++c) out.push_back(static_cast<char>(cell(row, c).ch));
  return out;
}

std::string TextScreen::row_text(int row) const { return text_at(row, 1, kScreenCols); }
