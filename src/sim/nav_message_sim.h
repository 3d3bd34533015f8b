// The navigation message the simulated satellites broadcast, as the receiver passes it on in
// message 1102: two subframe words per tracking channel per second, the same subframe (and in
// subframes 4 and 5 the same page) on every channel at a time, as GPS satellites send them.
// Subframes 1-3 carry each satellite's ephemeris, subframe 4 the UTC parameters (page 18) and
// the almanacs of satellites 25-32, subframe 5 those of satellites 1-24.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/talvex_messages.h"

// Orbit parameters in the navigation message's units: angles in radians, rates in radians per
// second, times in seconds, lengths in metres.
struct SimOrbit {
  double m0, delta_n, e, sqrt_a, omega0, i0, omega, omega_dot, idot;
  double cuc, cus, crc, crs, cic, cis;
  double toe;  // also the almanac's reference time, rounded to its unit
  double af0, af1;
  uint8_t iod;  // IODC low bits and both IODEs
};

// The orbit the simulated satellite with this PRN (1-32) broadcasts.
SimOrbit sim_orbit(uint16_t prn);

// The ten 24-bit words of subframe 1-5 of satellite `prn` in the frame `frame` (0-24, the
// page of subframes 4 and 5), sent at GPS second of week `seconds`.
std::array<uint32_t, 10> sim_subframe(uint16_t prn, int subframe, int frame, uint32_t seconds);

// Message 1102's data words from frame word 6 on.
std::vector<uint16_t> encode_sim_1102(const SimEpoch& e);
