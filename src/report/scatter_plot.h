// The scatter picture: each fix's horizontal offset from the reference as a small square,
// east to the right and north up on equal scales in metres, the reference at the origin, and
// the CEP50 and CEP95 circles drawn round it and labelled.
#pragma once

#include <string>
#include <vector>

#include "report/accuracy_figures.h"
#include "report/lla_file.h"
#include "report/plot_canvas.h"

// The colours the picture's parts are drawn in, by which a reader of the SVG tells them apart.
constexpr PlotColour kFixColour{0.1, 0.3, 0.8};
constexpr PlotColour kCep50Colour{0.8, 0.0, 0.0};
constexpr PlotColour kCep95Colour{0.9, 0.5, 0.0};

// The SVG text, or "" with `error` set. `title` heads the picture.
std::string scatter_svg(const std::vector<LlaFix>& fixes, const AccuracyFigures& figures,
                        const std::string& title, std::string& error);
