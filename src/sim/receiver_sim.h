// The simulated receiver: a TALVEX binary receiver engine as a pure, deterministic state
// machine with its own clock. It starts cold, acquires for a few seconds (status invalid,
// channels locking one by one), then navigates a vehicle on a slow loop: messages 1000, 1002
// and 1003 every second, 1005 while differential corrections are fresh, 1011 and 1012 at each
// start and when queried. Every command frame it reads gets an acknowledgement; queries get
// the queried message (navigation, settings, test, UTC, port, storage, dead-reckoning and error
// messages), log requests start or stop a message at the interval asked; accepted settings
// commands are echoed and reported in a new 1012, 1300 runs the built-in test (1100), and 1303
// restarts it, hot, warm or cold as its option bits ask (sim/start_timing.h). With SimOptions::lose_fix_after it loses every satellite that long
// after each start, until it is restarted.
//
// Drivers move it with sim_step_to (the bytes due by a simulated time) and sim_receive (bytes
// from the program); nothing here reads a real clock or a device.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/file_transfers.h"
#include "sim/frame_reader.h"
#include "sim/korvane_receiver.h"
#include "sim/nmea_receiver.h"
#include "sim/sim_options.h"
#include "sim/sim_random.h"
#include "sim/sky_model.h"
#include "sim/start_timing.h"
#include "sim/talvex_messages.h"
#include "sim/vehicle_track.h"

// Messages the receiver can log or answer a query with, in this order.
constexpr std::array<uint16_t, 16> kSimLoggedMessages{1000, 1002, 1003, 1005, 1011, 1012,
                                                      1100, 1102, 1108, 1117, 1130, 1135,
                                                      1136, 1170, 1171, 1190};

// True for a message the receiver can log.
bool sim_can_log(uint16_t number);

// Flags of the acknowledgements it sends (a header-only frame with the command's number).
constexpr uint16_t kFlagsAck = 0x0300;
constexpr uint16_t kFlagsNack = 0x0100;

struct SimLog {
  bool on = false;
  uint16_t interval = 1;  // seconds; 0 sends once at the next second
  uint16_t offset = 0;    // seconds past a multiple of the interval
};

// A channel's satellite: when it was given the channel, and the whole cycles of its carrier
// phase for this lock.
struct SimTrack {
  uint16_t prn = 0;
  double assigned_at = 0.0;
  double ambiguity_m = 0.0;
};

// The vehicle's true position at a whole second, as --truth writes it.
struct SimTruth {
  uint16_t week = 0;
  uint32_t seconds_of_week = 0;
  double latitude_deg = 0.0, longitude_deg = 0.0, height_m = 0.0;
};

struct SimReceiver {
  SimOptions options;
  SimRandom rng;
  SkyModel sky;
  VehicleTrack track;
  SimUserSettings settings;
  SimPorts ports;  // the serial port settings 1330 sets and 1130 reports
  std::array<SimLog, kSimLoggedMessages.size()> logs{};

  double now = 0.0;          // simulated seconds since power-on
  double start_time = 0.0;   // simulated time of the last start (power-on or 1303)
  double acquire_seconds = 5.0;
  int64_t next_epoch = 1;    // next whole simulated second that has output
  uint16_t sequence = 0;
  bool announce = true;      // 1011 and 1012 due at the first second after a start
  bool have_epoch = false;
  SimEpoch last_epoch;       // what a query is answered from
  double clock_bias_m = 0.0;
  double clock_drift_mps = 0.0;
  double last_correction = -1.0e9;  // simulated time of the last 1351 received
  uint16_t station_id = 0;
  uint32_t restarts = 0;
  uint8_t last_storage_update = 0;  // data identifier of the last 1135
  std::array<SimTrack, kSimChannels> tracks{};  // channel by channel
  // The ephemeris each satellite broadcasts now, and the two-hour issue it is of.
  std::array<SimOrbit, kSimMaxSatellites> orbits{};
  std::array<int64_t, kSimMaxSatellites> orbit_issues{};
  std::vector<SimTruth> truth;        // with SimOptions::keep_truth, taken by the caller

  FrameReader reader;
  NmeaSimState nmea;  // the NMEA output and the command sentences read
  SimKorvane korvane;  // the KORVANE binary side
  std::vector<uint8_t> pending;  // replies not yet sent
  SimFileTransfers files;        // almanac, frequency standard, flash loader
};

// Power-on: a cold receiver at simulated time 0.
void sim_power_on(SimReceiver& sim, const SimOptions& options);

// Simulated time at which the next bytes are due (now when replies are waiting).
double sim_next_due(const SimReceiver& sim);

// Advances the clock to `t` (never backwards) and appends every byte due by then: waiting
// replies first, then the output of each whole second up to t.
void sim_step_to(SimReceiver& sim, double t, std::vector<uint8_t>& out);

// Reads bytes sent to the receiver at the current simulated time; the replies to complete
// command frames wait for the next sim_step_to.
void sim_receive(SimReceiver& sim, std::span<const uint8_t> bytes);

// A restart of the kind the program's command asks for (sim/start_timing.h); the plain one is
// a hot start.
void sim_restart(SimReceiver& sim, SimStart kind = SimStart::Hot);

// True while the receiver has a fix (acquisition over, the fix not lost on purpose).
bool sim_navigating(const SimReceiver& sim, double t);
// True once every channel has lost its satellite on purpose (SimOptions::lose_fix_after),
// until the next start; the solution coasts one second more before navigation ends.
bool sim_lost_fix(const SimReceiver& sim, double t);

// The confirmation word the receiver requires with its factory test reset (1304).
constexpr uint16_t kSimFactoryTestConfirmation = 0xA55A;
