// The navigation message the simulated satellites broadcast, as the receiver passes it on in
// message 1102: two subframe words per tracking channel per second, the same subframe (and in
// subframes 4 and 5 the same page) on every channel at a time, as GPS satellites send them.
// Subframes 1-3 carry each satellite's ephemeris and clock, subframe 4 the ionosphere and UTC
// parameters (page 18) and the almanacs of satellites 25-31, subframe 5 those of satellites 1-24.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/sky_model.h"
#include "sim/talvex_messages.h"

// The ten 24-bit words of subframe 1-5 of satellite `prn` in the frame `frame` (0-24, the
// page of subframes 4 and 5), sent at GPS time `gps_seconds` (seconds since the GPS epoch).
std::array<uint32_t, 10> sim_subframe(uint16_t prn, int subframe, int frame, double gps_seconds);

// Message 1102's data words from frame word 6 on.
std::vector<uint16_t> encode_sim_1102(const SimEpoch& e);
