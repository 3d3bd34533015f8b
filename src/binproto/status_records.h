// The records of the received status, test, configuration-report and measurement messages
// (1071 to 1190) and the flag variables their decoders keep.
//
// As with the navigation records, a record holds the fields of one message from frame word 8
// on, lives for one call, and only the flag variables outlive it.
#pragma once

#include <array>
#include <cstdint>

// 1100: built-in test results.
struct Record1100 {
  uint16_t sequence;
  std::array<uint16_t, 6> failure_bits;  // ROM, RAM, EEPROM, DPRAM, DSP, RTC (words 9-14)
  uint16_t port1_failures, port2_failures;
  uint16_t port1_received, port2_received;
  uint16_t software_version;  // x 100
};

// 1102: measurement detail, twelve channel blocks of 19 words from word 26.
struct Record1102 {
  struct Channel {
    uint16_t csw1, csw2;
    int16_t satellite;
    int16_t power;
    uint16_t pseudo_range[3];  // 48-bit, least significant word first
    uint16_t carrier_phase[3];
    int32_t range_rate;
  };
  int16_t sequence;
  int32_t time_low;   // 0.02 s
  int32_t time_high;  // 2^29 x 0.02 s
  uint16_t clock_bias[3];
  int32_t clock_drift;
  uint16_t temperature_count;
  std::array<Channel, 12> channels;
};

// 1108: UTC time.
struct Record1108 {
  int16_t sequence;
  uint32_t utc_seconds;
  uint16_t status_bits;  // word 19: bit 0 valid, bit 1 marked
};

// 1117: progress.
struct Record1117 {
  int16_t sequence;
  int16_t percent;
};

// 1130: serial port parameters, six fields a port.
struct Record1130 {
  struct Port {
    uint16_t data_bits_code, stop_bits_code, parity_index, rate_index;
    int16_t custom[2];
  };
  int16_t sequence;
  Port ports[2];
};

// 1136: non-volatile storage status.
struct Record1136 {
  int16_t sequence;
  uint16_t status_bits;
  uint32_t almanac_failures, failures, almanac_status, status;
};

// 1170 and 1171: dead-reckoning status and speed.
struct Record1170 {
  int16_t sequence;
  int16_t heading_rate;  // DRHR, 0.01
  int16_t steering;      // DRST, 0.01
};
struct Record1171 {
  int16_t sequence;
  int16_t speed;     // DRS, 0.01
  uint16_t travel;   // DRT, scaled by the second dead-reckoning configuration word
};

// 1190: error report.
struct Record1190 {
  int16_t sequence;
  uint16_t class_index;
  int16_t error_number;
  uint16_t cenv;
  uint16_t pc;
};

// Flag and value variables the decoders keep between messages.
struct StatusFlags {
  uint8_t data_identifier = 0;  // 1135
  uint8_t satellite = 0;        // 1135
  uint16_t storage_absent = 0;  // 1136
  uint16_t dr_r = 0, dr_t = 0;  // 1170
  uint16_t dr_b = 0;            // 1171
};
