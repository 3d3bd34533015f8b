// The simulated sky: 8-10 satellites spread around the horizon, each with an elevation that
// swings slowly and an azimuth that turns slowly, and a carrier-to-noise figure that grows
// with elevation.
#pragma once

#include <array>
#include <cstdint>

#include "sim/sim_random.h"

constexpr int kSimMaxSatellites = 10;

struct SimSatellite {
  uint16_t prn = 0;
  double azimuth0_deg = 0.0;
  double azimuth_rate_deg = 0.0;  // per second
  double elevation0_deg = 0.0;
  double elevation_swing_deg = 0.0;
  double swing_phase = 0.0;
  double lock_order = 0.0;  // 0-1: when in the acquisition this satellite is locked
};

struct SkyModel {
  int count = 0;
  std::array<SimSatellite, kSimMaxSatellites> sats{};
};

struct SatelliteView {
  double azimuth_deg = 0.0;    // 0-360
  double elevation_deg = 0.0;  // above the horizon
};

SkyModel make_sky(SimRandom& rng);
SatelliteView satellite_at(const SimSatellite& s, double t);
// Carrier-to-noise figure (dB-Hz) for an elevation, with a little noise from `rng`.
int carrier_to_noise(double elevation_deg, SimRandom& rng);
