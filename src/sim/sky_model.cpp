#include "sim/sky_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An elevation swing takes six hours, about the time a satellite takes to cross the sky.
constexpr double kSwingPeriodSeconds = 6.0 * 3600.0;

}  // namespace

SkyModel make_sky(SimRandom& rng) {
  SkyModel sky;
  sky.count = 8 + static_cast<int>(next_random(rng) % 3);
  std::array<bool, 33> taken{};
  for (int k = 0; k < sky.count; ++k) {
    SimSatellite& s = sky.sats[static_cast<size_t>(k)];
    uint16_t prn;
    do {
      prn = static_cast<uint16_t>(1 + next_random(rng) % 32);
    } while (taken[prn]);
    taken[prn] = true;
    s.prn = prn;
    // Spread around the horizon, alternating high and low, so the geometry is good.
    s.azimuth0_deg = std::fmod(k * 360.0 / sky.count + random_between(rng, -15.0, 15.0) + 360.0,
                               360.0);
    // The rate is drawn first, then its sign: two draws in one expression would be taken in
    // the compiler's order.
    const double rate = random_between(rng, 0.002, 0.008);
    const bool eastward = (next_random(rng) & 1) != 0;
    s.azimuth_rate_deg = rate * (eastward ? 1 : -1);
    s.elevation0_deg = (k % 2 == 0) ? random_between(rng, 15.0, 45.0)
                                    : random_between(rng, 45.0, 80.0);
    if (k == 0) s.elevation0_deg = random_between(rng, 60.0, 85.0);
    s.elevation_swing_deg = std::min(4.0, s.elevation0_deg - 8.0);
    s.swing_phase = random_between(rng, 0.0, 2.0 * std::numbers::pi);
    s.lock_order = (k + random_between(rng, 0.1, 0.9)) / sky.count;
  }
  return sky;
}

SatelliteView satellite_at(const SimSatellite& s, double t) {
  SatelliteView v;
  v.azimuth_deg = std::fmod(s.azimuth0_deg + s.azimuth_rate_deg * t, 360.0);
  if (v.azimuth_deg < 0.0) v.azimuth_deg += 360.0;
  v.elevation_deg = s.elevation0_deg +
                    s.elevation_swing_deg *
                        std::sin(2.0 * std::numbers::pi * t / kSwingPeriodSeconds + s.swing_phase);
  return v;
}

int carrier_to_noise(double elevation_deg, SimRandom& rng) {
  double cn0 = 33.0 + 16.0 * std::sin(elevation_deg * std::numbers::pi / 180.0) +
               0.7 * random_normal(rng);
  return std::clamp(static_cast<int>(std::lround(cn0)), 25, 55);
}
