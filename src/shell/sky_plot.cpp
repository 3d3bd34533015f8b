/*
 * Draws the rings first and the letters, marks and numbers after them, so that these stand on top
 * of the dots. Rings and marks share one radius and centre, which keeps a mark at elevation 30 on
 * the middle ring. The satellites are drawn in array order, and the used ones among them are
 * counted for the legend in the last row.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "shell/side_panel_drawing.h"

void draw_sky_plot(SideArea& area, const PanelRect& r, const PanelSatellites& sats,
                   const PanelColours& colours) {
  panel_text(area, r, 1, 1, "SKY  rings 0/30/60, N up", colours.text, colours.background);
  const int radius = std::min((r.rows - 3) / 2, (r.cols - 5) / 4);
  // Too small a rectangle keeps its title but gets neither plot nor legend.
  if (radius < 2) return;
  const int centre_row = 2 + radius;
  const int centre_col = 2 * radius + 2;
  // The rings in braille dots: a cell is two dots across and four down, so a radius of R rows
  // and 2R columns is 4R dots either way.
  BrailleGrid grid = braille_grid(r);
  // The centre falls between dots: half a dot into a cell two dots wide, one and a half into one
  // four dots high.
  const double cx = 2.0 * (centre_col - 1) + 0.5;
  const double cy = 4.0 * (centre_row - 1) + 1.5;
  for (int ring = 1; ring <= 3; ++ring) {
    double d = 4.0 * radius * ring / 3.0;
    braille_ellipse(grid, cx, cy, d, d);
  }
  draw_braille(area, r, grid, colours.text, colours.background);
  panel_char(area, r, centre_row - radius, centre_col, U'N', colours.text, colours.background);
  panel_char(area, r, centre_row, centre_col, U'+', colours.text, colours.background);

  int used = 0;
  for (int k = 0; k < sats.count; ++k) {
    const PanelSatellite& s = sats.sats[static_cast<size_t>(k)];
    // A used satellite without a position is also missing from the legend's count.
    if (!s.placed) continue;
    if (s.used) ++used;
    // Elevations below the horizon are held on the outer ring.
    const double d = (90.0 - std::clamp(s.elevation, 0.0, 90.0)) / 90.0;
    const double a = s.azimuth * std::numbers::pi / 180.0;
    // Rows grow downward, so north is subtracted. With radius 9, azimuth 90 and elevation 30, d is
    // 2/3 and the mark lands 12 columns right of the centre in the same row.
    const int row = centre_row - static_cast<int>(std::lround(d * radius * std::cos(a)));
    const int col = centre_col + static_cast<int>(std::lround(2.0 * d * radius * std::sin(a)));
    panel_char(area, r, row, col, s.used ? U'\u25CF' : U'\u25CB', colours.data,
               colours.background);
    char number[8];
    std::snprintf(number, sizeof number, "%d", s.prn % 1000);
    panel_text(area, r, row, col + 1, number, colours.data, colours.background);
  }
  char legend[24];
  panel_char(area, r, r.rows, 1, U'\u25CF', colours.data, colours.background);
  // Padding the count to two places ends this text at column 9, clear of the open circle at 11.
  std::snprintf(legend, sizeof legend, " used %-2d", used);
  panel_text(area, r, r.rows, 2, legend, colours.text, colours.background);
  panel_char(area, r, r.rows, 11, U'\u25CB', colours.data, colours.background);
  panel_text(area, r, r.rows, 12, " tracked  V hide", colours.text, colours.background);
}
