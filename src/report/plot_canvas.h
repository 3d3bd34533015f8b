// What the report's pictures share: an SVG drawn with cairo into memory (written out only once
// every picture is whole), the steps of an axis, and labels placed by a corner.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

// Draws a `width` × `height` point picture with `draw` and gives its SVG text; "" with `error`
// set when cairo failed.
std::string draw_svg(double width, double height, const std::function<void(cairo_t*)>& draw,
                     std::string& error);

// Lets go of what cairo keeps between pictures (its font caches), once the last is drawn.
void end_drawing();

// A round step (1, 2 or 5 times a power of ten) that cuts `range` into about `parts` parts.
double axis_step(double range, int parts);

enum class TextAnchor { Left, Centre, Right };

// Writes `text` with its baseline at y and its left edge, middle or right edge at x.
void draw_label(cairo_t* c, double x, double y, const std::string& text, TextAnchor anchor);

// A number for an axis step: no more decimals than the step needs.
std::string axis_number(double value, double step);

// A colour of the pictures, in whole percents so that the SVG names it as given.
struct PlotColour {
  double red, green, blue;
};
void set_colour(cairo_t* c, PlotColour colour);
