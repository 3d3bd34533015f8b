/*
 * Clips text and dot drawings to a panel rectangle. Dots gather in a grid first, so that several
 * share one cell, and reach the side area only through draw_braille. Text and grid cells both end
 * in panel_char, which does the clipping.
 */
#include "shell/panel_canvas.h"

#include <cmath>
#include <cstddef>
#include <numbers>

void panel_char(SideArea& area, const PanelRect& r, int row, int col, char32_t ch, uint8_t fg,
                uint8_t bg) {
  if (row < 1 || col < 1 || row > r.rows || col > r.cols) return;
  area.put(r.top + row - 1, r.left + col - 1, SideCell{ch, fg, bg});
}

void panel_text(SideArea& area, const PanelRect& r, int row, int col, std::string_view text,
                uint8_t fg, uint8_t bg) {
  for (size_t i = 0; i < text.size(); ++i)
    panel_char(area, r, row, col + static_cast<int>(i), static_cast<unsigned char>(text[i]), fg,
               bg);
}

BrailleGrid braille_grid(const PanelRect& r) {
  BrailleGrid g;
  g.cols = r.cols;
  g.rows = r.rows;
  // A negative size would turn into a huge unsigned count, so it gives an empty grid.
  g.bits.assign(static_cast<size_t>(r.cols > 0 && r.rows > 0 ? r.cols * r.rows : 0), 0);
  return g;
}

void braille_dot(BrailleGrid& g, int x, int y) {
  if (x < 0 || y < 0 || x >= 2 * g.cols || y >= 4 * g.rows) return;
  // The dots of a braille cell, by row and column within it.
  static constexpr uint8_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20},
                                             {0x40, 0x80}};
  // Dot (3, 5) sets 0x10 in the cell at column 1, row 1; OR keeps the cell's earlier dots.
  g.bits[static_cast<size_t>((y / 4) * g.cols + x / 2)] |= kDotBits[y % 4][x % 2];
}

void braille_ellipse(BrailleGrid& g, double cx, double cy, double rx, double ry) {
  // More steps than the outline has dots, so no gaps show; zero radii still give 8.
  const int steps = static_cast<int>(8 * (rx + ry)) + 8;
  for (int i = 0; i < steps; ++i) {
    double a = 2 * std::numbers::pi * i / steps;
    braille_dot(g, static_cast<int>(std::lround(cx + rx * std::cos(a))),
                static_cast<int>(std::lround(cy + ry * std::sin(a))));
  }
}

void draw_braille(SideArea& area, const PanelRect& r, const BrailleGrid& g, uint8_t fg,
                  uint8_t bg) {
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.cols; ++col) {
      uint8_t b = g.bits[static_cast<size_t>(row * g.cols + col)];
      // Blank cells are skipped, leaving what was painted there before.
      if (b != 0) panel_char(area, r, row + 1, col + 1, U'\u2800' + b, fg, bg);
    }
  }
}
