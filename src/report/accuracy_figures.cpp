/*
 * Reduces a run of fixes to scatter per axis and error radii around the reference.
 * accuracy_figures makes one pass to collect each fix's horizontal and vertical error, then has
 * holding_fraction pick the percentile figures from those lists.
 */
#include "report/accuracy_figures.h"

#include <algorithm>
#include <cmath>

namespace {

// Divides by the number of fixes, so the list must not be empty; accuracy_figures returns early
// for that case.
AxisFigures axis_figures(const std::vector<LlaFix>& fixes, double LlaFix::*column) {
  AxisFigures a;
  const double n = static_cast<double>(fixes.size());
  for (const LlaFix& f : fixes) a.mean += f.*column;
  a.mean /= n;
  if (fixes.size() < 2) return a;
  double squares = 0.0;
  for (const LlaFix& f : fixes) squares += (f.*column - a.mean) * (f.*column - a.mean);
  a.deviation = std::sqrt(squares / (n - 1.0));
  return a;
}

}  // namespace

double holding_fraction(std::vector<double>& values, double p) {
  if (values.empty()) return 0.0;
  const double n = static_cast<double>(values.size());
  // The rank is worked out in whole fixes so that 0.95 · 20 is 19, not 19.000000000000004.
  auto rank = static_cast<size_t>(std::ceil(p * n - 1e-9));
  // Keeps the rank within 1 to n, so a p of 0 gives the smallest value. For 3 values and p 0.5 the
  // rank is ceil(1.5) = 2, the middle one.
  rank = std::clamp<size_t>(rank, 1, values.size());
  auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

AccuracyFigures accuracy_figures(const std::vector<LlaFix>& fixes) {
  AccuracyFigures a;
  if (fixes.empty()) return a;
  a.fixes = static_cast<long>(fixes.size());
  a.first_time = fixes.front().time;
  a.last_time = fixes.back().time;
  a.span = elapsed_times(fixes).back();
  a.north = axis_figures(fixes, &LlaFix::north);
  a.east = axis_figures(fixes, &LlaFix::east);
  a.up = axis_figures(fixes, &LlaFix::up);
  std::vector<double> horizontal, vertical;
  horizontal.reserve(fixes.size());
  vertical.reserve(fixes.size());
  double squares = 0.0;
  for (const LlaFix& f : fixes) {
    const double r = std::hypot(f.east, f.north);
    horizontal.push_back(r);
    vertical.push_back(std::fabs(f.up));
    squares += r * r;
    // The strict comparison keeps the earliest of equal errors. The line test lets the first fix
    // in even when its error is 0.
    if (r > a.largest || a.largest_line == 0) {
      a.largest = r;
      a.largest_time = f.time;
      a.largest_line = f.line;
    }
  }
  a.drms2 = 2.0 * std::sqrt(squares / static_cast<double>(fixes.size()));
  a.cep50 = holding_fraction(horizontal, 0.50);
  a.cep95 = holding_fraction(horizontal, 0.95);
  a.vertical95 = holding_fraction(vertical, 0.95);
  return a;
}
