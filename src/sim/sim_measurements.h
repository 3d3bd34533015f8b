// What a receiver at a place measures of a satellite of the simulated sky: the signal's flight
// from the satellite's position at transmit time (the earth turning during the flight), and
// the pseudo-range, carrier phase and range rate of it, with the receiver's clock, the
// satellite's clock, the ionosphere and the troposphere.
#pragma once

#include <cstdint>

#include "files/gnss_geometry.h"
#include "sim/sky_model.h"

struct SatelliteSight {
  double flight_s = 0.0;
  LookAngles look;       // from the receiver, of the satellite where it sent the signal
  double range_m = 0.0;  // geometric, earth-fixed at reception
  double clock_s = 0.0;  // the satellite's clock offset at transmit time
};

// The satellite `prn` seen at GPS time `gps_seconds` (seconds since the GPS epoch) from `at`:
// the signal's flight worked out anew from a first guess of it, in `rounds` rounds (three
// reach a tenth of a millimetre from the 75 ms of a GPS orbit; one is enough for the angles).
SatelliteSight satellite_sight(uint16_t prn, double gps_seconds, const Geodetic& at,
                               int rounds = 3, double flight_guess = 0.075);
// The same with the satellite's ephemeris at hand.
SatelliteSight satellite_sight(const SimOrbit& orbit, double gps_seconds, const Geodetic& at,
                               int rounds = 3, double flight_guess = 0.075);

struct SimMeasurement {
  double pseudo_range_m = 0.0;
  double carrier_m = 0.0;  // carrier phase in metres, without its whole cycles
  double range_rate_mps = 0.0;
};

// The noise-free measurements of the satellite of `orbit` by a receiver whose clock runs
// `clock_bias_m` ahead (drifting `clock_drift_mps`) at its whole second `gps_seconds`, on its
// way from `before` (half a second earlier) through `at` to `after` (half a second later).
SimMeasurement measure_satellite(const SimOrbit& orbit, double gps_seconds, const Geodetic& before,
                                 const Geodetic& at, const Geodetic& after, double clock_bias_m,
                                 double clock_drift_mps);
