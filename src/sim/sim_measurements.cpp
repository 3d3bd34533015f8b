/*
 * Computes what a receiver would measure to one satellite: the range at the moment of reception,
 * then code, carrier and range rate built from it. The sight solves for the signal's flight time
 * by iteration, and the measurement reuses that flight time to evaluate the range half a second
 * either side.
 */
#include "sim/sim_measurements.h"

#include <cmath>

namespace {

// The range less the satellite's clock, seen at true time t, the flight near `flight`.
double clocked_range(const SimOrbit& orbit, double t, const Geodetic& at, double flight) {
  // One round is enough because the guess was already solved for a time half a second away.
  const SatelliteSight s = satellite_sight(orbit, t, at, 1, flight);
  return s.range_m - kSpeedOfLight * s.clock_s;
}

}  // namespace

SatelliteSight satellite_sight(uint16_t prn, double gps_seconds, const Geodetic& at, int rounds,
                               double flight_guess) {
  return satellite_sight(sim_orbit(prn, gps_seconds), gps_seconds, at, rounds, flight_guess);
}

SatelliteSight satellite_sight(const SimOrbit& orbit, double gps_seconds, const Geodetic& at,
                               int rounds, double flight_guess) {
  const Ecef rx = ecef_of(at);
  SatelliteSight sight;
  double flight = flight_guess;
  Ecef pos{};
  // Each round turns the last range into a better flight time; rounds must be at least 1, or the
  // range stays zero and the look angles use the earth's centre.
  for (int k = 0; k < rounds; ++k) {
    const SatelliteState s = satellite_state(orbit, gps_seconds - flight);
    // The earth turns by the flight's angle while the signal travels.
    const double a = kEarthRotation * flight;
    pos = {s.position[0] * std::cos(a) + s.position[1] * std::sin(a),
           -s.position[0] * std::sin(a) + s.position[1] * std::cos(a), s.position[2]};
    const double dx = pos[0] - rx[0], dy = pos[1] - rx[1], dz = pos[2] - rx[2];
    sight.range_m = std::sqrt(dx * dx + dy * dy + dz * dz);
    sight.clock_s = s.clock_s;
    flight = sight.range_m / kSpeedOfLight;
  }
  sight.flight_s = flight;
  sight.look = look_angles(at, pos);
  return sight;
}

SimMeasurement measure_satellite(const SimOrbit& orbit, double gps_seconds, const Geodetic& before,
                                 const Geodetic& at, const Geodetic& after, double clock_bias_m,
                                 double clock_drift_mps) {
  // The receiver's whole second is its own clock's: true time is that much earlier.
  const double t = gps_seconds - clock_bias_m / kSpeedOfLight;
  const SatelliteSight s = satellite_sight(orbit, t, at);
  const double seconds_of_week = std::fmod(gps_seconds, 604800.0);
  const double iono = klobuchar_delay_m(iono_parameters(kSimIono), at, s.look.azimuth_deg,
                                        s.look.elevation_deg, seconds_of_week);
  const double tropo = saastamoinen_delay_m(at, s.look.elevation_deg);
  SimMeasurement m;
  // A fast receiver clock lengthens the range, a fast satellite clock shortens it.
  const double geometric = s.range_m + clock_bias_m - kSpeedOfLight * s.clock_s;
  m.pseudo_range_m = geometric + iono + tropo;
  // The ionosphere delays the code but advances the carrier equally, hence the opposite sign.
  m.carrier_m = geometric - iono + tropo;
  // The two ranges are one second apart, so their difference is already metres per second; before
  // and after must be the positions at those half seconds.
  m.range_rate_mps = clocked_range(orbit, t + 0.5, after, s.flight_s) -
                     clocked_range(orbit, t - 0.5, before, s.flight_s) + clock_drift_mps;
  return m;
}
