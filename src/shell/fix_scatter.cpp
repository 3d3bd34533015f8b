/*
 * Draws the trail of fixes as braille dots, east to the right and north up, around the reference
 * position at the plot's centre. One pass turns the fixes into metre offsets and finds their
 * extent and mean; the extent sets the scale, and the median distance from the mean gives the
 * CEP50 figure and its ring. The last fix's diamond is drawn at the end so that it stays on top.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "shell/side_panel_drawing.h"
#include "shown/fix_trail.h"
#include "shown/position_offsets.h"
#include "vestor.h"

namespace {

// The smallest 1, 2 or 5 x 10^n metres, at least 1, not below `extent`.
double scale_for(double extent) {
  // An extent of 0 gives 1, 7.3 gives 10 and 130 gives 200. The limit on `decade` ends the loop
  // for an infinite or NaN extent.
  double decade = 1.0;
  while (true) {
    for (double step : {1.0, 2.0, 5.0})
      if (step * decade >= extent) return step * decade;
    decade *= 10.0;
    if (decade > 1e9) return decade;
  }
}

}  // namespace

void draw_fix_scatter(Vestor& v, SideArea& area, const PanelRect& r, const PanelColours& colours) {
  const FixTrail& trail = v.panels.trail;
  char title[48];
  std::snprintf(title, sizeof title, "FIX SCATTER  %d fixes", trail.count);
  panel_text(area, r, 1, 1, title, colours.text, colours.background);
  // A braille cell is 2 dots wide and 4 high, so p rows by 2p columns make a square of 4p by 4p
  // dots.
  const int p = std::min(r.rows - 2, r.cols / 2);
  if (p < 2) return;
  const PanelRect plot{r.top + 2, r.left, p, 2 * p};

  std::array<double, kFixTrailLength> east{}, north{}, distance{};
  double extent = 0, mean_east = 0, mean_north = 0;
  const int n = trail.count;
  for (int k = 0; k < n; ++k) {
    const TrailFix& f = trail_fix(trail, k);
    double up = 0;
    offsets_from_reference(v, f.latitude, f.longitude, 0.0, east[size_t(k)], north[size_t(k)], up);
    extent = std::max({extent, std::fabs(east[size_t(k)]), std::fabs(north[size_t(k)])});
    mean_east += east[size_t(k)];
    mean_north += north[size_t(k)];
  }
  const double scale = scale_for(extent);
  double cep = 0;
  if (n > 0) {
    mean_east /= n;
    mean_north /= n;
    for (int k = 0; k < n; ++k)
      distance[size_t(k)] = std::hypot(east[size_t(k)] - mean_east, north[size_t(k)] - mean_north);
    // Only the middle element need be in place for a median. With distances 1, 2, 4, 9 `mid` holds
    // 4, the largest below it is 2, and cep is 3.
    auto mid = distance.begin() + n / 2;
    std::nth_element(distance.begin(), mid, distance.begin() + n);
    cep = *mid;
    if (n % 2 == 0) cep = (cep + *std::max_element(distance.begin(), mid)) / 2;
  }
  char line[64];
  std::snprintf(line, sizeof line, "+-%.0f m  CEP50 %.1f m", scale, cep);
  panel_text(area, r, 2, 1, line, colours.data, colours.background);

  // With p = 10 the centre is dot 20 and a fix at full scale lands on dot 1 or 39, inside the
  // grid's 0 to 39.
  const double centre = 2.0 * p;
  const double half = 2.0 * p - 1;
  auto dot_x = [&](double e) { return 2 * p + static_cast<int>(std::lround(e / scale * half)); };
  auto dot_y = [&](double no) { return 2 * p - static_cast<int>(std::lround(no / scale * half)); };
  BrailleGrid grid = braille_grid(plot);
  for (int k = 0; k < n; ++k) braille_dot(grid, dot_x(east[size_t(k)]), dot_y(north[size_t(k)]));
  draw_braille(area, plot, grid, colours.data, colours.background);
  BrailleGrid ring = braille_grid(plot);
  if (n > 1 && cep > 0) {
    double rr = cep / scale * half;
    braille_ellipse(ring, centre + mean_east / scale * half, centre - mean_north / scale * half,
                    rr, rr);
  }
  // The ring only where no fix is drawn.
  for (size_t i = 0; i < ring.bits.size(); ++i)
    if (grid.bits[i] != 0) ring.bits[i] = 0;
  draw_braille(area, plot, ring, colours.text, colours.background);
  panel_char(area, plot, p / 2 + 1, p + 1, U'+', colours.text, colours.background);
  if (n > 0) {
    int x = dot_x(east[size_t(n - 1)]);
    int y = dot_y(north[size_t(n - 1)]);
    panel_char(area, plot, y / 4 + 1, x / 2 + 1, U'\u25C6', colours.data, colours.background);
  }
}
