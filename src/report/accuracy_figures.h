// The accuracy figures of a run of fixes, from their offsets from the reference position (the
// Delta columns, metres): how far they scatter around it and how far they stray from it.
#pragma once

#include <vector>

#include "report/lla_file.h"

struct AxisFigures {
  double mean = 0.0;
  double deviation = 0.0;  // the sample standard deviation (n - 1); 0 for a single fix
};

struct AccuracyFigures {
  long fixes = 0;
  double first_time = 0.0;  // the time column of the first and the last fix
  double last_time = 0.0;
  double span = 0.0;  // seconds from the first fix to the last, across a week's or day's end
  AxisFigures north, east, up;
  // The horizontal error of a fix is its distance from the reference, sqrt(east² + north²).
  // CEP50 and CEP95 are the smallest radii holding at least 50 % and 95 % of the fixes: the
  // ceil(p·n)-th smallest error. 2DRMS is twice the root mean square of the errors.
  double cep50 = 0.0;
  double cep95 = 0.0;
  double drms2 = 0.0;
  double vertical95 = 0.0;  // the ceil(0.95·n)-th smallest |up|
  double largest = 0.0;     // the largest horizontal error, and the fix it belongs to
  double largest_time = 0.0;
  int largest_line = 0;
};

AccuracyFigures accuracy_figures(const std::vector<LlaFix>& fixes);

// The ceil(p·n)-th smallest of `values` (reordered), 0 for none.
double holding_fraction(std::vector<double>& values, double p);
