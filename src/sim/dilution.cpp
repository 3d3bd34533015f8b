/*
 * Turns satellite directions into dilution figures by summing a 4x4 matrix, inverting it and
 * taking square roots from the inverse's diagonal. `out` is written only on success.
 */
#include "sim/dilution.h"

#include <cmath>
#include <numbers>
#include <utility>

bool compute_dilutions(const double* azimuth_deg, const double* elevation_deg, int n,
                       Dilutions& out) {
  if (n < 4) return false;
  // Normal matrix of the line-of-sight rows (east, north, up, clock), then its inverse by
  // Gauss-Jordan elimination beside the identity.
  double m[4][8] = {};
  constexpr double k = std::numbers::pi / 180.0;
  for (int i = 0; i < n; ++i) {
    double az = azimuth_deg[i] * k, el = elevation_deg[i] * k;
    double row[4] = {std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el), 1.0};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] += row[r] * row[c];
  }
  for (int r = 0; r < 4; ++r) m[r][4 + r] = 1.0;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // The largest entry left in the column becomes the pivot, which limits rounding errors. If
    // even that is nearly zero, the directions cannot separate the four unknowns: satellites all
    // at one elevation make the up and clock columns proportional.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    if (std::fabs(m[pivot][col]) < 1e-12) return false;
    if (pivot != col) std::swap(m[pivot], m[col]);
    double p = m[col][col];
    for (double& x : m[col]) x /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = m[r][col];
      for (int c = 0; c < 8; ++c) m[r][c] -= f * m[col][c];
    }
  }
  // The right half now holds the inverse, so its diagonal lies at columns 4 to 7.
  double qe = m[0][4], qn = m[1][5], qu = m[2][6], qt = m[3][7];
  out.hdop = std::sqrt(qe + qn);
  out.vdop = std::sqrt(qu);
  out.pdop = std::sqrt(qe + qn + qu);
  out.tdop = std::sqrt(qt);
  out.gdop = std::sqrt(qe + qn + qu + qt);
  return true;
}
