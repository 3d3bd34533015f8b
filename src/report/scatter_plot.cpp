/*
 * Draws the horizontal offsets as a square SVG plot with the reference at its centre. frame_for
 * chooses one scale for both axes from the data, and the drawing functions share the resulting
 * Frame to turn metres into points. scatter_svg paints background, grid, fixes, reference and
 * circles in that order, because cairo lays later shapes over earlier ones and the marks must stay
 * visible on a dense cloud.
 */
#include "report/scatter_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kWidth = 640.0;
constexpr double kHeight = 680.0;
constexpr double kSide = 540.0;  // the plot's square
constexpr double kLeft = 70.0;
constexpr double kTop = 60.0;
constexpr double kFixSize = 2.0;
// Fixes that fall on the same half point are drawn once: a day's fixes pile up on few places.
constexpr double kCellsPerPoint = 2.0;
constexpr size_t kFixesPerPath = 2000;  // keeps each path element of the SVG a modest size
constexpr PlotColour kInk{0.0, 0.0, 0.0};
constexpr PlotColour kGrid{0.85, 0.85, 0.85};

// An offset lands at centre_x + east * scale and centre_y - north * scale; the minus is there
// because cairo's y grows downwards.
struct Frame {
  double centre_x, centre_y;
  double scale;  // points a metre
  double half;   // metres from the origin to the plot's edge
};

Frame frame_for(const std::vector<LlaFix>& fixes, const AccuracyFigures& figures) {
  double reach = figures.cep95;
  for (const LlaFix& f : fixes) reach = std::max({reach, std::fabs(f.east), std::fabs(f.north)});
  reach = std::max(reach * 1.05, 0.01);
  double step = axis_step(2.0 * reach, 8);
  double half = std::ceil(reach / step) * step;
  return {kLeft + kSide / 2, kTop + kSide / 2, kSide / 2 / half, half};
}

void draw_grid(cairo_t* c, const Frame& f) {
  // Gives the step frame_for used, of which `half` is a whole multiple, so a grid line falls on
  // the origin and on both edges. With a half of 4 m and a step of 1 m, i runs from -4 to 4.
  const double step = axis_step(2.0 * f.half, 8);
  const int steps = static_cast<int>(std::lround(f.half / step));
  cairo_set_line_width(c, 0.5);
  for (int i = -steps; i <= steps; ++i) {
    const double at = i * step * f.scale;
    set_colour(c, kGrid);
    cairo_move_to(c, f.centre_x + at, kTop);
    cairo_line_to(c, f.centre_x + at, kTop + kSide);
    cairo_move_to(c, kLeft, f.centre_y - at);
    cairo_line_to(c, kLeft + kSide, f.centre_y - at);
    cairo_stroke(c);
    set_colour(c, kInk);
    const std::string n = axis_number(i * step, step);
    draw_label(c, f.centre_x + at, kTop + kSide + 16, n, TextAnchor::Centre);
    draw_label(c, kLeft - 6, f.centre_y - at + 4, n, TextAnchor::Right);
  }
  set_colour(c, kInk);
  cairo_set_line_width(c, 1.0);
  cairo_rectangle(c, kLeft, kTop, kSide, kSide);
  cairo_stroke(c);
  draw_label(c, kLeft + kSide / 2, kTop + kSide + 36, "east (m)", TextAnchor::Centre);
  // Keeps the turn to this one label; without the restore everything drawn later would be rotated
  // too.
  cairo_save(c);
  cairo_translate(c, kLeft - 44, kTop + kSide / 2);
  cairo_rotate(c, -M_PI / 2);
  draw_label(c, 0, 0, "north (m)", TextAnchor::Centre);
  cairo_restore(c);
}

void draw_fixes(cairo_t* c, const std::vector<LlaFix>& fixes, const Frame& f) {
  // 540 points at two cells each give 1080, and one more cell holds a fix on the far edge.
  const auto cells = static_cast<size_t>(kSide * kCellsPerPoint) + 1;
  std::vector<bool> drawn(cells * cells, false);
  set_colour(c, kFixColour);
  size_t in_path = 0;
  for (const LlaFix& fix : fixes) {
    const double x = f.centre_x + fix.east * f.scale;
    const double y = f.centre_y - fix.north * f.scale;
    // Clamped before the cast, as a negative double has no defined value as size_t, and so that
    // rounding at the edge cannot index past the grid.
    const auto cx = static_cast<size_t>(std::clamp((x - kLeft) * kCellsPerPoint, 0.0,
                                                   static_cast<double>(cells - 1)));
    const auto cy = static_cast<size_t>(std::clamp((y - kTop) * kCellsPerPoint, 0.0,
                                                   static_cast<double>(cells - 1)));
    if (drawn[cy * cells + cx]) continue;
    drawn[cy * cells + cx] = true;
    // The first fix of a cell is drawn at its own position, not at the cell's corner.
    cairo_rectangle(c, x - kFixSize / 2, y - kFixSize / 2, kFixSize, kFixSize);
    // Filling also clears the path, so the next square starts a new element; the rest is filled
    // after the loop.
    if (++in_path == kFixesPerPath) {
      cairo_fill(c);
      in_path = 0;
    }
  }
  if (in_path > 0) cairo_fill(c);
}

// The label stands at the circle's top: inside it for CEP50 and above it for CEP95, so the
// two never overlap however close the radii are.
void draw_circle(cairo_t* c, const Frame& f, double radius, PlotColour colour, const char* name,
                 bool label_inside) {
  set_colour(c, colour);
  cairo_set_line_width(c, 1.5);
  // Drops any current point, which the arc would otherwise join to the circle with a line.
  cairo_new_path(c);
  cairo_arc(c, f.centre_x, f.centre_y, radius * f.scale, 0.0, 2 * M_PI);
  cairo_close_path(c);
  cairo_stroke(c);
  char text[64];
  std::snprintf(text, sizeof text, "%s %.2f m", name, radius);
  // The smaller y is the higher one: adding 14 puts the label inside the circle, taking 5 away
  // puts it above.
  const double top = f.centre_y - radius * f.scale;
  draw_label(c, f.centre_x, label_inside ? top + 14 : top - 5, text, TextAnchor::Centre);
}

void draw_reference(cairo_t* c, const Frame& f) {
  set_colour(c, kInk);
  cairo_set_line_width(c, 1.5);
  cairo_move_to(c, f.centre_x - 7, f.centre_y);
  cairo_line_to(c, f.centre_x + 7, f.centre_y);
  cairo_move_to(c, f.centre_x, f.centre_y - 7);
  cairo_line_to(c, f.centre_x, f.centre_y + 7);
  cairo_stroke(c);
}

}  // namespace

std::string scatter_svg(const std::vector<LlaFix>& fixes, const AccuracyFigures& figures,
                        const std::string& title, std::string& error) {
  const Frame f = frame_for(fixes, figures);
  // Capturing by reference holds because draw_svg calls the function before it returns.
  return draw_svg(kWidth, kHeight, [&](cairo_t* c) {
    set_colour(c, {1.0, 1.0, 1.0});
    cairo_paint(c);
    draw_grid(c, f);
    draw_fixes(c, fixes, f);
    draw_reference(c, f);
    draw_circle(c, f, figures.cep50, kCep50Colour, "CEP50", true);
    draw_circle(c, f, figures.cep95, kCep95Colour, "CEP95", false);
    set_colour(c, kInk);
    cairo_set_font_size(c, 13.0);
    draw_label(c, kLeft, 26, title, TextAnchor::Left);
    // Back to the size draw_svg set, as the title's larger one would otherwise carry over to this
    // line.
    cairo_set_font_size(c, 11.0);
    char line[128];
    std::snprintf(line, sizeof line, "%ld fixes, offsets from the reference (+), 2DRMS %.2f m",
                  figures.fixes, figures.drms2);
    draw_label(c, kLeft, 44, line, TextAnchor::Left);
  }, error);
}
