// The simulated receiver's TALVEX output messages, field by field with the wire scales: one
// epoch's state in, the data words of a frame (frame word 6 first) out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/dilution.h"
#include "sim/vehicle_track.h"

// Channel status bits of message 1002.
constexpr uint16_t kChannelUsed = 0x0001;       // U: used in the solution
constexpr uint16_t kChannelEphemeris = 0x0002;  // E: ephemeris collected
constexpr uint16_t kChannelValid = 0x0004;      // V: measurement valid (tracking)
constexpr uint16_t kChannelCorrected = 0x0008;  // C: differential correction applied

// Solution invalid flags (1000 word 10) and solution type flags (word 11).
constexpr uint16_t kInvalidAll = 0x001F;  // A, D, N, H, V: no fix yet
constexpr uint16_t kTypeDifferential = 0x0004;

constexpr int kSimChannels = 12;

struct SimChannel {
  uint16_t prn = 0;
  uint16_t status = 0;
  uint16_t cn0 = 0;
  double pseudo_range_m = 0.0;  // the measurements of message 1102, while tracking
  double carrier_m = 0.0;
  double range_rate_mps = 0.0;
};

struct SimVisible {
  uint16_t prn = 0;
  double azimuth_deg = 0.0;
  double elevation_deg = 0.0;
};

struct SimEpoch {
  uint32_t time_tag = 0;  // milliseconds since the receiver's last start
  uint16_t sequence = 0;
  uint16_t week = 0;
  uint32_t seconds_of_week = 0;
  uint32_t nanoseconds = 0;
  int utc_year = 0, utc_month = 0, utc_day = 0, utc_hour = 0, utc_minute = 0, utc_second = 0;
  uint16_t invalid_flags = kInvalidAll;
  uint16_t type_flags = 0;
  uint16_t sats_used = 0;
  bool have_fix = false;
  VehicleFix fix;
  double geoid_separation_m = 0.0;
  double magnetic_variation_rad = 0.0;
  Dilutions dops;
  double ehpe_m = 0.0, evpe_m = 0.0, ete_m = 0.0, ehve_mps = 0.0;
  double clock_bias_m = 0.0, clock_bias_sigma_m = 0.0;
  double clock_drift_mps = 0.0, clock_drift_sigma_mps = 0.0;
  std::array<SimChannel, kSimChannels> channels{};
  int visible_count = 0;
  std::array<SimVisible, kSimChannels> visible{};
  uint16_t station_id = 0;
  uint16_t correction_age = 0;
};

// The receiver's settings as message 1012 reports them.
struct SimUserSettings {
  uint16_t enable_bits = 0x0000;  // W off; C, D, A, S, P, L on
  uint16_t cold_start_timeout_s = 300;
  uint16_t dgps_timeout_s = 30;
  uint16_t elevation_mask_mrad = 87;  // 5 degrees
  uint32_t selected_satellites = 0xFFFFFFFF;
  uint16_t validity_flags = 0;
  uint16_t minimum_satellites = 4;
  uint32_t max_ehpe_cm = 10000;
  uint32_t max_evpe_cm = 25000;
  uint16_t platform = 0;
};

// The receiver's two serial ports as message 1130 reports them and 1330 sets them: data bits
// - 7, stop bits - 1, parity code (0 N, 1 O, 2 E), baud code (6 = 9600), pre-scale, post-scale.
using SimPortWords = std::array<uint16_t, 6>;
struct SimPorts {
  SimPortWords host{1, 0, 0, 6, 0, 0};  // 9600 8N1
  SimPortWords aux{1, 0, 0, 5, 0, 0};   // 4800 8N1
};
// Message 1330's data words: word 7 bit 0 the host port's six words valid (words 8-13), bit 1
// the auxiliary port's (words 14-19).
void set_ports(SimPorts& ports, const std::vector<uint16_t>& data_1330);

std::vector<uint16_t> encode_sim_1000(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1002(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1003(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1005(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1011(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1012(const SimEpoch& e, const SimUserSettings& s);

// Status, test and measurement messages, answered to queries and commands.
std::vector<uint16_t> encode_sim_1100(const SimEpoch& e);  // built-in test: no failures
std::vector<uint16_t> encode_sim_1108(const SimEpoch& e);  // UTC time, valid once navigating
std::vector<uint16_t> encode_sim_1117(const SimEpoch& e, uint16_t percent);
std::vector<uint16_t> encode_sim_1130(const SimEpoch& e, const SimPorts& ports);
std::vector<uint16_t> encode_sim_1135(const SimEpoch& e, uint8_t identifier, uint8_t satellite);
std::vector<uint16_t> encode_sim_1136(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1170(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1171(const SimEpoch& e);
std::vector<uint16_t> encode_sim_1190(const SimEpoch& e);
