// Drawing on a rectangle of the screen model's side area: text, single characters and a
// braille dot grid (two dots across and four down a cell), in the colours given.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/side_area.h"

struct PanelRect {
  int top = 1;   // terminal row, from 1
  int left = 1;  // terminal column, from 1
  int rows = 0;
  int cols = 0;
};

struct PanelColours {
  uint8_t background = 0;
  uint8_t text = 10;  // labels
  uint8_t data = 15;  // values
};

// Writes ASCII text at a row and column of the rectangle (from 1), clipped at its right edge.
void panel_text(SideArea& area, const PanelRect& r, int row, int col, std::string_view text,
                uint8_t fg, uint8_t bg);
void panel_char(SideArea& area, const PanelRect& r, int row, int col, char32_t ch, uint8_t fg,
                uint8_t bg);

// Dots on a rectangle: x from 0 to 2 x cols - 1, y from 0 to 4 x rows - 1, y down.
struct BrailleGrid {
  int cols = 0;
  int rows = 0;
  std::vector<uint8_t> bits;  // one braille pattern per cell
};
BrailleGrid braille_grid(const PanelRect& r);
void braille_dot(BrailleGrid& g, int x, int y);
// An ellipse of radii rx and ry dots around (cx, cy).
void braille_ellipse(BrailleGrid& g, double cx, double cy, double rx, double ry);
// Writes the cells of the grid that hold a dot.
void draw_braille(SideArea& area, const PanelRect& r, const BrailleGrid& g, uint8_t fg,
                  uint8_t bg);
