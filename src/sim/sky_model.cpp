#include "sim/sky_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kWeek = 604800.0;
// The constellation's elements are given at the start of GPS week 2300 (2024-02-04).
constexpr double kReferenceEpoch = 2300.0 * kWeek;
constexpr double kRelativity = -4.442807633e-10;  // s/m^(1/2)

double wrapped(double angle) { return std::remainder(angle, 2.0 * kPi); }

// A value rounded to the unit 2^exponent (semicircles for angles when asked), as broadcast.
double rounded(double value, int exponent, bool semicircles = false) {
  const double scale = semicircles ? kPi : 1.0;
  return std::ldexp(std::nearbyint(std::ldexp(value / scale, -exponent)), exponent) * scale;
}

}  // namespace

SimOrbit sim_orbit(uint16_t prn, double gps_seconds) {
  const int p = prn;
  const int plane = (p - 1) % 6, slot = (p - 1) / 6;
  const double issue = std::floor(gps_seconds / kEphemerisIssueSeconds);
  const double toe_abs = issue * kEphemerisIssueSeconds + kEphemerisIssueSeconds / 2.0;
  const double since_reference = toe_abs - kReferenceEpoch;
  SimOrbit o{};
  o.sqrt_a = rounded(5153.65 + 0.0005 * (p % 11), -19);
  o.e = rounded(0.003 + 0.0011 * (p % 7), -33);
  o.delta_n = rounded(4.3e-9 + 1.0e-13 * (p % 9), -43, true);
  o.omega_dot = rounded(-8.1e-9 + 2.0e-12 * p, -43, true);
  o.idot = rounded(1.0e-10 - 1.0e-12 * p, -43, true);
  o.omega = rounded(wrapped(0.4 * p), -31, true);
  o.cuc = rounded(-1.0e-6 + 2.0e-8 * p, -29);
  o.cus = rounded(6.0e-6 - 1.0e-8 * p, -29);
  o.crc = rounded(220.0 + p, -5);
  o.crs = rounded(-50.0 + 0.5 * p, -5);
  o.cic = rounded(1.0e-7, -29);
  o.cis = rounded(-4.0e-8, -29);
  // Six planes 60 degrees apart, the slots of a plane evenly apart along it (in argument
  // of latitude, perigee and mean anomaly together) and shifted from plane to plane; the
  // periods are all but equal, so that the slots keep their places over the years, and the
  // node drifts at its rate less the earth's.
  const double a = o.sqrt_a * o.sqrt_a;
  const double n = std::sqrt(kEarthGravity / (a * a * a)) + o.delta_n;
  o.toe = std::fmod(toe_abs, kWeek);
  o.week = static_cast<uint16_t>(std::floor(toe_abs / kWeek));
  const double in_plane = plane == 0 ? 6.0 : 5.0;  // 31 satellites: one plane holds six
  o.m0 = rounded(
      wrapped((slot * 360.0 / in_plane + plane * 13.0) * kDeg - o.omega + n * since_reference), -31,
      true);
  o.omega0 =
      rounded(wrapped((plane * 60.0 + 17.0) * kDeg +
                      (o.omega_dot - kEarthRotation) * since_reference + kEarthRotation * o.toe),
              -31, true);
  o.i0 = rounded((55.0 + 0.3 * (p % 5 - 2)) * kDeg + o.idot * since_reference, -31, true);
  o.af1 = rounded(1.1e-11 * (p % 5 - 2), -43);
  // The clock drifts at af1 and is set back every week, so that af0 stays in its field's
  // range (a millisecond) however far the time is from the reference epoch.
  o.af0 = rounded(-1.0e-4 + 6.0e-6 * (p % 30) + o.af1 * std::fmod(since_reference, kWeek), -31);
  o.af2 = 0.0;
  o.tgd = rounded(-1.0e-9 * (1 + p % 6), -31);
  o.iod = static_cast<uint8_t>(static_cast<int64_t>(issue + 7 * p) & 0xFF);
  return o;
}

SatelliteState satellite_state(const SimOrbit& o, double gps_seconds) {
  double tk = std::fmod(gps_seconds, kWeek) - o.toe;
  if (tk > kWeek / 2) tk -= kWeek;
  if (tk < -kWeek / 2) tk += kWeek;
  const double a = o.sqrt_a * o.sqrt_a;
  const double n = std::sqrt(kEarthGravity / (a * a * a)) + o.delta_n;
  const double mk = o.m0 + n * tk;
  double ek = mk;
  // Kepler's equation by fixed-point steps: each gains a factor e (below 0.01) in accuracy,
  // six reach 1e-14 rad.
  for (int k = 0; k < 6; ++k) ek = mk + o.e * std::sin(ek);
  const double sin_e = std::sin(ek);
  const double vk = std::atan2(std::sqrt(1.0 - o.e * o.e) * sin_e, std::cos(ek) - o.e);
  const double phi = vk + o.omega;
  const double s2 = std::sin(2.0 * phi), c2 = std::cos(2.0 * phi);
  const double u = phi + o.cus * s2 + o.cuc * c2;
  const double r = a * (1.0 - o.e * std::cos(ek)) + o.crs * s2 + o.crc * c2;
  const double i = o.i0 + o.cis * s2 + o.cic * c2 + o.idot * tk;
  const double xp = r * std::cos(u), yp = r * std::sin(u);
  const double node = o.omega0 + (o.omega_dot - kEarthRotation) * tk - kEarthRotation * o.toe;
  SatelliteState s;
  s.position = {xp * std::cos(node) - yp * std::cos(i) * std::sin(node),
                xp * std::sin(node) + yp * std::cos(i) * std::cos(node), yp * std::sin(i)};
  const double dt = tk;  // the clock's reference time is toe
  s.clock_s = o.af0 + o.af1 * dt + o.af2 * dt * dt + kRelativity * o.e * o.sqrt_a * sin_e - o.tgd;
  return s;
}

SkyModel make_sky(SimRandom& rng) {
  SkyModel sky;
  sky.count = kSimMaxSatellites;
  for (int k = 0; k < sky.count; ++k) {
    SimSatellite& s = sky.sats[static_cast<size_t>(k)];
    s.prn = static_cast<uint16_t>(k + 1);
    s.lock_order = random_unit(rng);
  }
  return sky;
}

int carrier_to_noise(double elevation_deg, SimRandom& rng) {
  double cn0 =
      33.0 + 16.0 * std::sin(elevation_deg * std::numbers::pi / 180.0) + 0.7 * random_normal(rng);
  return std::clamp(static_cast<int>(std::lround(cn0)), 25, 55);
}
