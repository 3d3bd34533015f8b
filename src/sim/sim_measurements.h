// What a receiver at a place measures of a satellite of the simulated sky: the signal's flight
// from the satellite's position at transmit time (the earth turning during the flight), and
// the pseudo-range, carrier phase and range rate of it, with the receiver's clock, the
// satellite's clock, the ionosphere and the troposphere.
#pragma once

#include <cstdint>

#include "sim/gnss_geometry.h"
#include "sim/sky_model.h"

struct SatelliteSight {
  LookAngles look;       // from the receiver, of the satellite where it sent the signal
  double range_m = 0.0;  // geometric, earth-fixed at reception
  double clock_s = 0.0;  // the satellite's clock offset at transmit time
};

// The satellite `prn` seen at GPS time `gps_seconds` (seconds since the GPS epoch) from `at`.
SatelliteSight satellite_sight(uint16_t prn, double gps_seconds, const Geodetic& at);

struct SimMeasurement {
  double pseudo_range_m = 0.0;
  double carrier_m = 0.0;  // carrier phase in metres, without its whole cycles
  double range_rate_mps = 0.0;
};

// The noise-free measurements of satellite `prn` by a receiver whose clock runs
// `clock_bias_m` ahead (drifting `clock_drift_mps`) at its whole second `gps_seconds`, on its
// way from `before` (half a second earlier) through `at` to `after` (half a second later).
SimMeasurement measure_satellite(uint16_t prn, double gps_seconds, const Geodetic& before,
                                 const Geodetic& at, const Geodetic& after, double clock_bias_m,
                                 double clock_drift_mps);
