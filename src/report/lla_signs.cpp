#include "report/lla_signs.h"

#include <cmath>

namespace {

// Below this correlation between a column and its offset the fixes tell nothing: they move
// too little against the columns' rounding, or a magnitude folds over the equator or the
// prime meridian.
constexpr double kClearCorrelation = 0.5;

enum class Direction { Grows, Shrinks, Unclear };

// How `offset` follows `value` across the fixes (Pearson's correlation).
Direction direction(const std::vector<LlaFix>& fixes, double LlaFix::*value,
                    double LlaFix::*offset) {
  const double n = static_cast<double>(fixes.size());
  double mean_v = 0.0, mean_o = 0.0;
  for (const LlaFix& f : fixes) {
    mean_v += f.*value;
    mean_o += f.*offset;
  }
  mean_v /= n;
  mean_o /= n;
  double vv = 0.0, oo = 0.0, vo = 0.0;
  for (const LlaFix& f : fixes) {
    const double dv = f.*value - mean_v, d_o = f.*offset - mean_o;
    vv += dv * dv;
    oo += d_o * d_o;
    vo += dv * d_o;
  }
  if (vv <= 0.0 || oo <= 0.0) return Direction::Unclear;
  const double r = vo / std::sqrt(vv * oo);
  if (r >= kClearCorrelation) return Direction::Grows;
  if (r <= -kClearCorrelation) return Direction::Shrinks;
  return Direction::Unclear;
}

}  // namespace

LlaSigns lla_signs(const std::vector<LlaFix>& fixes) {
  for (const LlaFix& f : fixes)
    if (f.latitude < 0.0 || f.longitude < 0.0) return LlaSigns::Kept;
  const Direction lon = direction(fixes, &LlaFix::longitude, &LlaFix::east);
  const Direction lat = direction(fixes, &LlaFix::latitude, &LlaFix::north);
  if (lon == Direction::Shrinks || lat == Direction::Shrinks) return LlaSigns::Removed;
  if (lon == Direction::Grows && lat == Direction::Grows) return LlaSigns::Kept;
  return LlaSigns::Unknown;
}

const char* lla_signs_text(LlaSigns signs) {
  switch (signs) {
    case LlaSigns::Kept:
      return "";
    case LlaSigns::Removed:
      return "the latitudes or longitudes were written without their signs";
    case LlaSigns::Unknown:
      return "the positions do not move enough to tell whether their signs were removed";
  }
  return "";
}
