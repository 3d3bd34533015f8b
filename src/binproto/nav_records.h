// The records of the received navigation, channel, satellite and settings messages and the
// flag variables they share.
//
// A record holds the fields of one message in frame-word order from word 8 on; it is filled
// from the received frame copy for one call and then dropped. The flag variables outlive the
// call: each is a 16-bit word holding 0 or 1, rewritten by every message that carries it and
// read by the pages (and, for bits that also occur in commands, by the command senders).
#pragma once

#include <array>
#include <cstdint>

constexpr int kChannelCount = 12;         // channels of 1002, satellite entries of 1003 and 1005
constexpr int kSelectableSatellites = 32;  // satellite selection bits of 1012
constexpr int kIdentFieldLength = 20;     // each text field of 1011

// What the geodetic (1000) and earth-centred (1001) solutions both carry, from word 8: the
// sequence numbers and status words (words 8-12), then, after 1000's polar word, the GPS time
// and the UTC date and time.
struct SolutionHeader {
  int16_t sequence;
  int16_t measurement_sequence;
  uint16_t invalid_bits;  // word 10
  uint16_t type_bits;     // word 11
  uint16_t satellites_used;
  int16_t gps_week;
  uint32_t gps_seconds;
  uint32_t gps_nanoseconds;
  int16_t utc_day, utc_month;
  uint16_t utc_year;
  int16_t utc_hours, utc_minutes, utc_seconds;
};

// The error estimates and clock that end both solutions.
struct ErrorEstimates {
  uint32_t ehpe, evpe, ete;  // cm
  uint16_t ehve;             // cm/s
  int32_t clock_bias, clock_bias_sigma, clock_drift, clock_drift_sigma;  // cm, cm/s
};

// 1000: navigation solution, geodetic.
struct Record1000 {
  SolutionHeader header;
  int16_t polar;
  int32_t latitude;   // 1e-8 rad
  int32_t longitude;  // 1e-8 rad
  int32_t height;     // cm
  int16_t geoidal_separation;  // cm
  uint32_t ground_speed;       // cm/s
  uint16_t true_course;        // 1e-3 rad
  int16_t magnetic_variation;  // 1e-4 rad
  int16_t climb_rate;          // cm/s
  int16_t datum;
  ErrorEstimates errors;
};

// 1001: navigation solution, earth-centred earth-fixed.
struct Record1001 {
  SolutionHeader header;
  int32_t position[3];  // X, Y, Z, cm
  int32_t velocity[3];  // X, Y, Z, cm/s
  int16_t datum;
  ErrorEstimates errors;
};

// 1002: channel summary.
struct Record1002 {
  struct Channel {
    uint16_t status_bits;
    int16_t satellite;
    int16_t carrier_to_noise;
  };
  int16_t sequence;
  int16_t measurement_sequence;
  int16_t gps_week;
  uint32_t gps_seconds;
  uint32_t gps_nanoseconds;
  Channel channels[kChannelCount];
};

// 1003: visible satellites.
struct Record1003 {
  struct Satellite {
    int16_t satellite;
    int16_t azimuth;    // 1e-4 rad
    int16_t elevation;  // 1e-4 rad
  };
  int16_t sequence;
  uint16_t gdop, pdop, hdop, vdop, tdop;  // 0.01
  int16_t visible_count;
  Satellite satellites[kChannelCount];
};

// 1005: differential status.
struct Record1005 {
  int16_t sequence;
  uint16_t status_bits;  // word 9
  int16_t station_id;
  int16_t correction_age;
  int16_t entry_count;
  uint16_t entries[kChannelCount];  // satellite number and status bits
};

// 1009: reduced ECEF navigation.
struct Record1009 {
  int16_t sequence;
  int16_t measurement_sequence;
  int32_t position[3];
  int32_t velocity[3];
};

// 1011: receiver identification. The four texts lie back to back; a text without a NUL ends
// at its field's end.
struct Record1011 {
  int16_t sequence;
  char channels[kIdentFieldLength];
  char software_version[kIdentFieldLength];
  char software_date[kIdentFieldLength];
  char software_options[kIdentFieldLength];
};

// 1012: user settings.
struct Record1012 {
  int16_t sequence;
  uint16_t enable_bits;  // word 9
  int16_t cold_start_timeout;
  int16_t dgps_timeout;
  uint16_t elevation_mask;  // 1e-3 rad
  uint16_t selection_low;   // satellites 1-16
  uint16_t selection_high;  // satellites 17-32
  uint16_t validity_bits;   // word 15
  int16_t validity_min_satellites;
  uint32_t max_ehpe;  // cm
  uint32_t max_evpe;  // cm
  int16_t platform;
};

// Solution-invalid flags (word 10 of 1000 and 1001).
struct InvalidFlags {
  uint16_t a = 0, d = 0, n = 0, h = 0, v = 0;
};

// Solution-type flags (word 11); W comes only from 1000.
struct TypeFlags {
  uint16_t p = 0, a = 0, d = 0, w = 0;
};

// Status flags of one 1002 channel.
struct ChannelFlags {
  uint16_t u = 0, e = 0, v = 0, c = 0;
};

// One 1005 entry: the satellite and its seven correction status flags.
struct DifferentialEntry {
  uint16_t satellite = 0;
  uint16_t e = 0, c = 0, u = 0, l = 0, r = 0, t = 0, i = 0;
};

// Enable flags of 1012 word 9: W set = on; C, D, A, S, P, L set = off.
struct EnableFlags {
  uint16_t w = 0, c = 0, d = 0, a = 0, s = 0, p = 0, l = 0;
};

struct NavRecords {
  InvalidFlags invalid;
  TypeFlags type;
  std::array<ChannelFlags, kChannelCount> channel;
  uint16_t differential_health = 0;
  uint16_t differential_disabled = 0;
  std::array<DifferentialEntry, kChannelCount> differential;
  EnableFlags enable;
  std::array<uint16_t, kSelectableSatellites> satellite_selected{};  // index 0 = satellite 1
  // Solution validity flags A and D; the navigation validity command and its echo use the
  // same two variables.
  uint16_t validity_a = 0;
  uint16_t validity_d = 0;
};
