// The simulated receiver's KORVANE binary output messages, field by field with the wire
// formats: one epoch's state in, the data words of a frame (frame word 6 first) out.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/talvex_messages.h"

// What the KORVANE receiver reports of its power management (message 107).
struct SimPowerSettings {
  bool full_power = true;
  uint16_t update_rate_s = 1;
  uint16_t acquisition_timeout_s = 90;
  uint16_t low_power_timeout_s = 90;
};

// Navigation status bits of the navigation message (word 63 low byte, high byte bit 7).
constexpr uint16_t kKorvaneStatus3d = 0x0008;
constexpr uint16_t kKorvaneStatusCold = 0x0080;
constexpr uint16_t kKorvaneStatusDgps = 0x8000;

// 103, or 153 with the pseudo-range channel bits and the two clock fields.
std::vector<uint16_t> encode_korvane_navigation(const SimEpoch& e, bool cold, bool with_ranges);
std::vector<uint16_t> encode_korvane_102(const SimEpoch& e);  // visible satellites
std::vector<uint16_t> encode_korvane_106(const SimEpoch& e);  // differential status
std::vector<uint16_t> encode_korvane_107(const SimEpoch& e, const SimPowerSettings& p);
std::vector<uint16_t> encode_korvane_111(const SimEpoch& e);  // channel measurements
std::vector<uint16_t> encode_korvane_117();                   // serial port: 9600 N 8 1
std::vector<uint16_t> encode_korvane_101();                   // built-in test: all passed
std::vector<uint16_t> encode_korvane_112(const SimEpoch& e, uint16_t prn);  // ephemeris
std::vector<uint16_t> encode_korvane_113();                   // iono and UTC
std::vector<uint16_t> encode_korvane_105(uint16_t records);   // almanac header
std::vector<uint16_t> encode_korvane_104(const SimEpoch& e, uint16_t prn);  // almanac record
