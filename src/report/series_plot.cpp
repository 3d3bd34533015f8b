/*
 * Draws the north, east and up offsets against time as three stacked panels with one time axis
 * below them. series_svg works out the elapsed times and the span once and hands them to each
 * panel, so the same moment stands at the same x in all three, while each panel scales its own
 * values. Long files are thinned to a few points for each point of width, which keeps the SVG
 * small without losing the extremes.
 */
#include "report/series_plot.h"

#include <algorithm>
#include <cmath>

#include "report/plot_canvas.h"

namespace {

constexpr double kWidth = 900.0;
constexpr double kHeight = 640.0;
constexpr double kLeft = 80.0;
constexpr double kRight = 20.0;
constexpr double kTop = 50.0;
// The panels and gaps end at 50 + 3 * 160 + 2 * 25 = 580, which leaves 60 points of the height for
// the time labels. A further panel needs a taller picture.
constexpr double kPanelHeight = 160.0;
constexpr double kPanelGap = 25.0;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr PlotColour kInk{0.0, 0.0, 0.0};
constexpr PlotColour kGrid{0.85, 0.85, 0.85};

// The member pointer lets draw_panel serve any column of LlaFix.
struct Panel {
  const char* name;
  double LlaFix::*column;
  PlotColour colour;
};

constexpr Panel kPanels[] = {{"north (m)", &LlaFix::north, {0.1, 0.3, 0.8}},
                             {"east (m)", &LlaFix::east, {0.1, 0.6, 0.2}},
                             {"up (m)", &LlaFix::up, {0.7, 0.2, 0.5}}};

struct TimeAxis {
  double span;     // seconds
  double unit;     // seconds a labelled unit
  const char* name;
};

// Up to 15 minutes reads in seconds and up to 10 hours in minutes: a span of 1200 s is labelled as
// 20 min.
TimeAxis time_axis(double span) {
  if (span <= 900.0) return {span, 1.0, "time from the first fix (s)"};
  if (span <= 36000.0) return {span, 60.0, "time from the first fix (min)"};
  return {span, 3600.0, "time from the first fix (h)"};
}

void draw_time_axis(cairo_t* c, const TimeAxis& t, double bottom) {
  // The floor keeps the division below from being by zero when the file holds a single fix.
  const double span_units = std::max(t.span / t.unit, 1e-9);
  const double step = axis_step(span_units, 10);
  set_colour(c, kInk);
  // The small slack keeps the last label when the added-up steps land a hair past the end.
  for (double u = 0.0; u <= span_units + step * 1e-6; u += step) {
    const double x = kLeft + u / span_units * kPlotWidth;
    draw_label(c, x, bottom + 16, axis_number(u, step), TextAnchor::Centre);
  }
  draw_label(c, kLeft + kPlotWidth / 2, bottom + 36, t.name, TextAnchor::Centre);
}

// Needs at least one fix, and `elapsed` with one entry for each.
void draw_panel(cairo_t* c, const Panel& p, double top, const std::vector<LlaFix>& fixes,
                const std::vector<double>& elapsed, const TimeAxis& t) {
  double low = fixes.front().*p.column, high = low;
  for (const LlaFix& f : fixes) {
    low = std::min(low, f.*p.column);
    high = std::max(high, f.*p.column);
  }
  // Values from -1.3 to 2.2 give a step of 1 and an axis from -2 to 3. The 0.02 m floor keeps a
  // flat column from getting a meaningless step, and the low + step below keeps the axis from
  // having no height when such a column lies right on a grid line.
  double step = axis_step(std::max(high - low, 0.02), 4);
  low = std::floor(low / step) * step;
  high = std::max(std::ceil(high / step) * step, low + step);
  auto y_of = [&](double value) { return top + kPanelHeight * (high - value) / (high - low); };
  // With no span there is nothing to divide by, so the fix is put in the middle.
  auto x_of = [&](double seconds) {
    return t.span > 0.0 ? kLeft + seconds / t.span * kPlotWidth : kLeft + kPlotWidth / 2;
  };

  cairo_set_line_width(c, 0.5);
  for (double v = low; v <= high + step * 1e-6; v += step) {
    set_colour(c, kGrid);
    cairo_move_to(c, kLeft, y_of(v));
    cairo_line_to(c, kLeft + kPlotWidth, y_of(v));
    cairo_stroke(c);
    set_colour(c, kInk);
    draw_label(c, kLeft - 6, y_of(v) + 4, axis_number(v, step), TextAnchor::Right);
  }
  set_colour(c, kInk);
  cairo_set_line_width(c, 1.0);
  cairo_rectangle(c, kLeft, top, kPlotWidth, kPanelHeight);
  cairo_stroke(c);
  draw_label(c, kLeft + 6, top + 14, p.name, TextAnchor::Left);

  set_colour(c, p.colour);
  cairo_set_line_width(c, 1.0);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  // A path with a single point would show no line, so a lone fix becomes a dot.
  if (fixes.size() == 1) {
    cairo_arc(c, x_of(0.0), y_of(fixes[0].*p.column), 2.0, 0.0, 2 * M_PI);
    cairo_fill(c);
    return;
  }
  const auto columns = static_cast<long>(kPlotWidth);
  // The plot is 800 columns wide, so thinning starts above 1600 fixes.
  const bool bucketed = fixes.size() > static_cast<size_t>(2 * columns);
  bool started = false;
  size_t i = 0;
  while (i < fixes.size()) {
    if (!bucketed) {
      const double x = x_of(elapsed[i]), y = y_of(fixes[i].*p.column);
      started ? cairo_line_to(c, x, y) : cairo_move_to(c, x, y);
      started = true;
      ++i;
      continue;
    }
    // The last fix lies at 800 and is clamped to column 799.
    auto column_of = [&](size_t k) {
      return std::clamp(static_cast<long>(x_of(elapsed[k]) - kLeft), 0L, columns - 1);
    };
    const long column = column_of(i);
    const double first = fixes[i].*p.column;
    double lowest = first, highest = first, last = first;
    size_t j = i;
    // Takes the run of neighbouring fixes in one column. Fix i itself fits, so j moves on by at
    // least one and the outer loop ends.
    while (j < fixes.size() && column_of(j) == column) {
      last = fixes[j].*p.column;
      lowest = std::min(lowest, last);
      highest = std::max(highest, last);
      ++j;
    }
    const double x = kLeft + static_cast<double>(column) + 0.5;
    // The line enters at the run's first value, covers its lowest and highest and leaves from its
    // last, so a one-fix spike stays visible. A day of one-second fixes puts about 108 in a column
    // and draws four points for them.
    started ? cairo_line_to(c, x, y_of(first)) : cairo_move_to(c, x, y_of(first));
    started = true;
    cairo_line_to(c, x, y_of(lowest));
    cairo_line_to(c, x, y_of(highest));
    cairo_line_to(c, x, y_of(last));
    i = j;
  }
  cairo_stroke(c);
}

}  // namespace

std::string series_svg(const std::vector<LlaFix>& fixes, const std::string& title,
                       std::string& error) {
  const std::vector<double> elapsed = elapsed_times(fixes);
  // The largest time and not the last: small steps back are kept, so the last fix need not be the
  // latest.
  const TimeAxis t =
      time_axis(elapsed.empty() ? 0.0 : *std::max_element(elapsed.begin(), elapsed.end()));
  return draw_svg(kWidth, kHeight, [&](cairo_t* c) {
    set_colour(c, {1.0, 1.0, 1.0});
    cairo_paint(c);
    double top = kTop;
    for (const Panel& p : kPanels) {
      draw_panel(c, p, top, fixes, elapsed, t);
      top += kPanelHeight + kPanelGap;
    }
    // The loop leaves `top` one gap below the last panel, so the gap is taken off again.
    draw_time_axis(c, t, top - kPanelGap);
    set_colour(c, kInk);
    cairo_set_font_size(c, 13.0);
    draw_label(c, kLeft, 28, title, TextAnchor::Left);
  }, error);
}
