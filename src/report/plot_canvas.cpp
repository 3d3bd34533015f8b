/*
 * Draws a picture through cairo into an SVG string, and supplies the axis steps, number texts and
 * labels that pictures share. draw_svg owns the surface and the context and lends the context to
 * the callback, which must not keep it. end_drawing comes after the last picture, when no cairo
 * object is alive.
 */
#include "report/plot_canvas.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string draw_svg(double width, double height, const std::function<void(cairo_t*)>& draw,
                     std::string& error) {
  std::string svg;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_bytes, &svg, width, height);
  cairo_t* c = cairo_create(surface);
  cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, 11.0);
  draw(c);
  cairo_status_t status = cairo_status(c);
  cairo_destroy(c);
  // Finishing the surface sends the rest of the SVG to append_bytes, so `svg` is whole only after
  // this.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(status);
    return "";
  }
  return svg;
}

void end_drawing() {
  cairo_debug_reset_static_data();
  FcFini();  // the font configuration cairo's text loaded
}

// The step is rounded up: a range of 3 in 8 parts gives 0.375, which becomes 0.5 and cuts the
// range into 6.
double axis_step(double range, int parts) {
  if (!(range > 0.0)) return 1.0;
  const double raw = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10.0 * power;
}

void draw_label(cairo_t* c, double x, double y, const std::string& text, TextAnchor anchor) {
  cairo_text_extents_t e;
  cairo_text_extents(c, text.c_str(), &e);
  double left = x;
  if (anchor == TextAnchor::Centre) left = x - e.x_advance / 2;
  if (anchor == TextAnchor::Right) left = x - e.x_advance;
  cairo_move_to(c, left, y);
  cairo_show_text(c, text.c_str());
  // Showing text leaves a current point behind, from which a following arc would draw a joining
  // line.
  cairo_new_path(c);
}

std::string axis_number(double value, double step) {
  // A step of 0.05 gives 1.30 and so two decimals; the 1e-9 keeps 0.1 at one despite rounding.
  int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  if (std::fabs(value) < step / 2) value = 0.0;  // no "-0"
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void set_colour(cairo_t* c, PlotColour colour) {
  cairo_set_source_rgb(c, colour.red, colour.green, colour.blue);
}
