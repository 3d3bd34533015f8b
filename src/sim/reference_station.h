// A reference station for the simulated sky: RTCM SC-104 version 2 type 1 messages
// (differential GPS corrections) for the satellites above the horizon, one a second, in the
// six-of-eight byte form a reference station sends on its serial line (every byte 0x40-0x7F).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/sim_options.h"
#include "sim/sky_model.h"

struct ReferenceStation {
  uint16_t station_id = 100;  // 0-1023
  SkyModel sky;
  SimRandom noise;
  double start_gps_seconds = 0.0;  // GPS time at which the station started
  uint8_t sequence = 0;  // 0-7, one more each message
  uint32_t last_parity = 0;  // D29* and D30* of the last word sent: the next word's parity
};

// A station over the sky of a receiver simulator with the same seed, started at UTC
// `start_unix_seconds`; it stands at the simulator's reference position.
ReferenceStation make_reference_station(uint64_t seed,
                                        double start_unix_seconds = kSimDefaultStartUnix);

// The 30-bit words of a message (24 data bits each) with their parity, continuing from the
// last two parity bits of the word before (`previous`, bits 1-0 = D29*, D30*).
uint32_t rtcm2_word(uint32_t data24, uint32_t& previous);

// The type 1 message for simulated time `t` (seconds since the station started) and the GPS
// time of the hour `seconds_of_hour`, as bytes.
std::vector<uint8_t> reference_message(ReferenceStation& station, double t,
                                       double seconds_of_hour);
