#include "files/gnss_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kE2 = kFlattening * (2.0 - kFlattening);

}  // namespace

Ecef ecef_of(const Geodetic& g) {
  const double lat = g.latitude_deg * kDeg, lon = g.longitude_deg * kDeg;
  const double s = std::sin(lat);
  const double n = kSemiMajor / std::sqrt(1.0 - kE2 * s * s);
  return {(n + g.height_m) * std::cos(lat) * std::cos(lon),
          (n + g.height_m) * std::cos(lat) * std::sin(lon), (n * (1.0 - kE2) + g.height_m) * s};
}

LookAngles look_angles(const Geodetic& from, const Ecef& to) {
  const Ecef o = ecef_of(from);
  const double dx = to[0] - o[0], dy = to[1] - o[1], dz = to[2] - o[2];
  const double lat = from.latitude_deg * kDeg, lon = from.longitude_deg * kDeg;
  const double east = -std::sin(lon) * dx + std::cos(lon) * dy;
  const double north =
      -std::sin(lat) * std::cos(lon) * dx - std::sin(lat) * std::sin(lon) * dy + std::cos(lat) * dz;
  const double up =
      std::cos(lat) * std::cos(lon) * dx + std::cos(lat) * std::sin(lon) * dy + std::sin(lat) * dz;
  LookAngles a;
  a.range_m = std::sqrt(dx * dx + dy * dy + dz * dz);
  a.azimuth_deg = std::atan2(east, north) / kDeg;
  if (a.azimuth_deg < 0.0) a.azimuth_deg += 360.0;
  a.elevation_deg = std::asin(up / a.range_m) / kDeg;
  return a;
}

IonoParameters iono_parameters(const IonoRaw& raw) {
  constexpr std::array<int, 4> kAlphaExp{-30, -27, -24, -24};
  constexpr std::array<int, 4> kBetaExp{11, 14, 16, 16};
  IonoParameters p;
  for (size_t k = 0; k < 4; ++k) {
    p.alpha[k] = std::ldexp(raw.alpha[k], kAlphaExp[k]);
    p.beta[k] = std::ldexp(raw.beta[k], kBetaExp[k]);
  }
  return p;
}

// The single-frequency user's model of the navigation message: angles in semicircles.
double klobuchar_delay_m(const IonoParameters& p, const Geodetic& at, double azimuth_deg,
                         double elevation_deg, double seconds_of_week) {
  const double el = elevation_deg / 180.0;
  const double az = azimuth_deg * kDeg;
  const double psi = 0.0137 / (el + 0.11) - 0.022;
  const double phi_i = std::clamp(at.latitude_deg / 180.0 + psi * std::cos(az), -0.416, 0.416);
  const double lambda_i = at.longitude_deg / 180.0 + psi * std::sin(az) / std::cos(phi_i * kPi);
  const double phi_m = phi_i + 0.064 * std::cos((lambda_i - 1.617) * kPi);
  double t = std::fmod(4.32e4 * lambda_i + seconds_of_week, 86400.0);
  if (t < 0.0) t += 86400.0;
  const double slant = 1.0 + 16.0 * std::pow(0.53 - el, 3.0);
  double amp = 0.0, per = 0.0;
  for (int k = 3; k >= 0; --k) {
    amp = amp * phi_m + p.alpha[static_cast<size_t>(k)];
    per = per * phi_m + p.beta[static_cast<size_t>(k)];
  }
  amp = std::max(amp, 0.0);
  per = std::max(per, 72000.0);
  const double x = 2.0 * kPi * (t - 50400.0) / per;
  double delay = slant * 5.0e-9;
  if (std::fabs(x) < 1.57) delay += slant * amp * (1.0 - x * x / 2.0 + x * x * x * x / 24.0);
  return kSpeedOfLight * delay;
}

double saastamoinen_delay_m(const Geodetic& at, double elevation_deg) {
  if (elevation_deg <= 0.0) return 0.0;
  const double h = std::clamp(at.height_m, 0.0, 10000.0);
  const double pressure = 1013.25 * std::pow(1.0 - 2.2557e-5 * h, 5.2568);  // hPa
  const double temperature = 15.0 - 6.5e-3 * h + 273.16;                    // K
  const double vapour =
      6.108 * 0.7 * std::exp((17.15 * temperature - 4684.0) / (temperature - 38.45));
  const double cos_z = std::cos(kPi / 2.0 - elevation_deg * kDeg);
  const double dry = 0.0022768 * pressure /
                     (1.0 - 0.00266 * std::cos(2.0 * at.latitude_deg * kDeg) - 0.00028 * h / 1e3);
  const double wet = 0.002277 * (1255.0 / temperature + 0.05) * vapour;
  return (dry + wet) / cos_z;
}
