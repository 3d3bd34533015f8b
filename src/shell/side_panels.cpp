#include "shell/side_panels.h"

#include <algorithm>

#include "console/timing.h"
#include "shell/side_panel_data.h"
#include "shell/side_panel_drawing.h"
#include "vestor.h"

namespace {

bool panels_shown(const Vestor& v) {
  return v.shell.raw_byte_view ? v.panels.shown_in_raw_view : v.panels.shown;
}

// Right of the screen: the three panels one above the other in the columns past 80. Below
// it: side by side in the rows past 43.
void draw_panels(Vestor& v, SideArea& area, int rows, int cols, const PanelSatellites& sats) {
  const ScreenColours& c = v.config.colours;
  const PanelColours colours{static_cast<uint8_t>(c.main_background & 15),
                             static_cast<uint8_t>(c.main_text & 15),
                             static_cast<uint8_t>(c.main_data & 15)};
  PanelRect sky, bars, scatter;
  if (cols >= kPanelsRightCols) {
    const int left = kScreenCols + 2;
    const int width = cols - left + 1;
    const int sky_rows = std::min(rows / 2, width / 2 + 3);
    const int bar_rows = std::min(std::max(sats.count, 4) + 1, (rows - sky_rows) / 2);
    sky = {1, left, sky_rows, width};
    bars = {1 + sky_rows, left, bar_rows, width};
    scatter = {1 + sky_rows + bar_rows, left, rows - sky_rows - bar_rows, width};
  } else {
    const int top = kScreenRows + 2;
    const int height = rows - top + 1;
    // The sky as wide as its height lets the plot be, at most two fifths of the width.
    const int sky_cols = std::min(4 * ((height - 3) / 2) + 6, cols * 2 / 5);
    const int bar_cols = (cols - sky_cols) / 2;
    sky = {top, 1, height, sky_cols - 1};
    bars = {top, 1 + sky_cols, height, bar_cols - 1};
    scatter = {top, 1 + sky_cols + bar_cols, height, cols - sky_cols - bar_cols};
  }
  draw_sky_plot(area, sky, sats, colours);
  draw_signal_bars(area, bars, sats, colours);
  draw_fix_scatter(v, area, scatter, colours);
}

}  // namespace

void paint_side_panels(Vestor& v) {
  SidePanelState& p = v.panels;
  const TerminalSize size = v.host.presenter.terminal_size();
  const ScreenColours& c = v.config.colours;
  PanelSource now;
  now.rows = std::clamp(size.rows, 0, kSideAreaMaxRows);
  now.cols = std::clamp(size.cols, 0, kSideAreaMaxCols);
  now.shown = panels_shown(v);
  now.settings = {static_cast<double>(c.main_background), static_cast<double>(c.main_text),
                  static_cast<double>(c.main_data), v.config.reference_latitude,
                  v.config.reference_longitude};
  const bool same_frame = p.painted_once && now.same_frame(p.painted);
  // New satellites or fixes wait for the next presentation once the panels were painted
  // within the interval: a fast stream paints them a few times a second, not per message.
  // Within it nothing is read from the pages either, so a presentation costs the panels
  // only this check.
  const double seconds = wall_clock_seconds(v);
  const double since = seconds - p.painted_at;
  if (same_frame && since >= 0 && since < kPanelRepaintSeconds) return;
  // Nothing the pages keep has changed while the screen has not: the satellites read last
  // stand, and are not read again.
  const uint64_t generation = v.host.screen.generation();
  if (now.shown) {
    now.trail_changes = p.trail.changes;
    if (!p.gathered_once || generation != p.gathered_generation ||
        v.shell.protocol != p.gathered_protocol) {
      p.gathered = gather_panel_satellites(v);
      p.gathered_once = true;
      p.gathered_generation = generation;
      p.gathered_protocol = v.shell.protocol;
    }
    now.sats = p.gathered;
  }
  if (same_frame && now == p.painted) return;
  p.painted_at = seconds;
  p.painted_once = true;
  p.painted = now;
  const int rows = now.rows;
  const int cols = now.cols;
  const bool shown = now.shown;
  SideArea& area = v.host.screen.side();
  const auto bg = static_cast<uint8_t>(v.config.colours.main_background & 15);
  area.reset(rows, cols, 7, bg);
  const bool room = (cols >= kPanelsRightCols && rows >= kScreenRows) ||
                    (rows >= kPanelsBelowRows && cols >= kScreenCols);
  if (shown && room) draw_panels(v, area, rows, cols, now.sats);
}

void toggle_side_panels(Vestor& v) {
  bool& shown = v.shell.raw_byte_view ? v.panels.shown_in_raw_view : v.panels.shown;
  shown = !shown;
}
