// The simulated receiver as a KORVANE binary receiver: the same sky, vehicle and clock as the
// TALVEX one, told in the KORVANE messages. Every second it sends the navigation solution (103,
// or 153 with message 111 while pseudo-range output is on), the visible satellites (102) and,
// while corrections are fresh, the differential status (106); after each start the power
// management (107) and port settings (117). Commands 201-211, 213 and 217 are acknowledged,
// others refused; 201 with the reset control word restarts it (with the cold start word, from
// cold), 202 runs its built-in test
// (101), 207 and 206 give the almanac (105, then 104 per satellite), 213 starts or stops the
// pseudo-ranges and answers the ephemeris (112) and iono/UTC (113) requests, 211 sets the
// power management.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/frame_reader.h"
#include "sim/korvane_messages.h"
#include "sim/sky_model.h"

struct SimKorvane {
  bool pseudo_ranges = false;
  bool cold_reported = false;  // the first second after a start reports COLD
  bool announce = true;        // 107 and 117 due at the first second after a start
  SimPowerSettings power;
};

// Restarts the KORVANE side of the receiver (at power-on and on a reset).
void korvane_sim_start(SimKorvane& k);

// The KORVANE output of one second.
void append_korvane_epoch(SimKorvane& k, const SimEpoch& e, std::vector<uint8_t>& out);

// What a command reads and changes of the receiver the KORVANE side belongs to.
struct KorvaneSimLink {
  SimKorvane& korvane;
  const SimEpoch& epoch;  // the last second's state
  const SkyModel& sky;
  SimUserSettings& settings;
  std::vector<uint8_t>& pending;  // the acknowledgement and replies are appended here
};

// What the receiver itself has to do after a command.
enum class KorvaneCommandEffect { None, Restart, ColdStart, Correction };

// A command frame read from the program.
KorvaneCommandEffect handle_korvane_command(const KorvaneSimLink& link, const ReadFrame& f);
