/*
 * Gathers pointers to the satellites that report a level, sorts them by number and draws one
 * labelled bar for each until the rectangle's rows run out. The pointers borrow from the caller's
 * PanelSatellites and are used only during the call.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "shell/side_panel_drawing.h"

namespace {

// PC colours of the bars by strength: light red, yellow, light green.
uint8_t strength_colour(int level) {
  if (level < 30) return 12;
  if (level < 40) return 14;
  return 10;
}

}  // namespace

void draw_signal_bars(SideArea& area, const PanelRect& r, const PanelSatellites& sats,
                      const PanelColours& colours) {
  panel_text(area, r, 1, 1, "SIGNAL C/N0  * used", colours.text, colours.background);
  std::array<const PanelSatellite*, kPanelSatelliteSlots> rows{};
  int n = 0;
  for (int k = 0; k < sats.count; ++k)
    if (sats.sats[static_cast<size_t>(k)].has_level) rows[static_cast<size_t>(n++)] = &sats.sats[static_cast<size_t>(k)];
  std::sort(rows.begin(), rows.begin() + n,
            [](const PanelSatellite* a, const PanelSatellite* b) { return a->prn < b->prn; });
  // Five columns lie left of the bar and four right of it: with 52 columns the bar fills 6 to 48,
  // 49 stays blank and the level takes 50 to 52.
  const int width = r.cols - 9;
  if (width < 1) return;
  const int full = std::max(sats.full_level, 1);
  for (int i = 0; i < n && 2 + i <= r.rows; ++i) {
    const PanelSatellite& s = *rows[static_cast<size_t>(i)];
    const int row = 2 + i;
    char label[8];
    std::snprintf(label, sizeof label, "%3d%c", s.prn % 1000, s.used ? '*' : ' ');
    panel_text(area, r, row, 1, label, colours.data, colours.background);
    // The clamp limits the bar's length only; colour and printed number come from the unclamped
    // level.
    const int level = std::clamp(s.level, 0, full);
    const long eighths = std::lround(static_cast<double>(level) * width * 8 / full);
    const uint8_t fg = strength_colour(s.level);
    // Level 45 of 60 over 43 columns gives 258 eighths: 32 full cells, then 2 left, drawn as
    // U+258E.
    for (int c = 0; c < width; ++c) {
      long left = eighths - 8L * c;
      if (left <= 0) break;
      // U+2588 is the full block, U+2589 ... U+258F seven eighths down to one.
      char32_t ch = left >= 8 ? U'\u2588' : static_cast<char32_t>(U'\u2590' - left);
      panel_char(area, r, row, 6 + c, ch, fg, colours.background);
    }
    char value[8];
    std::snprintf(value, sizeof value, "%3d", std::clamp(s.level, -99, 999));
    panel_text(area, r, row, r.cols - 2, value, colours.data, colours.background);
  }
}
