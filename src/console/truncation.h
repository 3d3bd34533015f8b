// A real as a 32-bit integer, truncated towards zero, the way an answer or a field is sent or
// shown: a value beyond the range is held at its end, and NaN gives 0, instead of a conversion
// the language leaves undefined.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t truncated_int32(double x) {
  if (std::isnan(x)) return 0;
  if (x <= -2147483648.0) return INT32_MIN;
  if (x >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(x);
}
