// The simulated sky: a constellation of 31 satellites in six orbit planes on Keplerian orbits
// with the navigation message's perturbation terms. A satellite's orbit and clock are the
// ephemeris it broadcasts: a new issue every two hours, its parameters already rounded to the
// message's units, so that a receiver that decodes the message computes the very positions
// the simulator measures from (the user algorithm: Kepler's equation, the harmonic
// corrections, the earth's rotation).
#pragma once

#include <array>
#include <cstdint>

#include "files/gnss_geometry.h"
#include "sim/sim_random.h"

constexpr int kSimMaxSatellites = 31;
constexpr double kEphemerisIssueSeconds = 7200.0;

struct SimSatellite {
  uint16_t prn = 0;
  double lock_order = 0.0;  // 0-1: when in an acquisition this satellite is locked
};

struct SkyModel {
  int count = 0;
  std::array<SimSatellite, kSimMaxSatellites> sats{};
};

// Orbit parameters in the navigation message's units: angles in radians, rates in radians per
// second, times in seconds (of the GPS week), lengths in metres.
struct SimOrbit {
  double m0, delta_n, e, sqrt_a, omega0, i0, omega, omega_dot, idot;
  double cuc, cus, crc, crs, cic, cis;
  double toe;  // also the clock's reference time
  double af0, af1, af2, tgd;
  uint16_t week;  // of toe, the full GPS week
  uint8_t iod;    // IODC low bits and both IODEs
};

// The ephemeris satellite `prn` (1-31) broadcasts at GPS time `gps_seconds` (seconds since
// the GPS epoch): the issue of the two-hour span holding that time, toe in its middle.
SimOrbit sim_orbit(uint16_t prn, double gps_seconds);

// The satellite's position (earth-fixed at `gps_seconds`) and its clock offset for L1 (the
// polynomial, the relativistic term and the group delay), in seconds.
struct SatelliteState {
  Ecef position{};
  double clock_s = 0.0;
};
SatelliteState satellite_state(const SimOrbit& o, double gps_seconds);

SkyModel make_sky(SimRandom& rng);
// Carrier-to-noise figure (dB-Hz) for an elevation, with a little noise from `rng`.
int carrier_to_noise(double elevation_deg, SimRandom& rng);
