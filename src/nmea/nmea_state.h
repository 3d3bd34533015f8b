// State of the NMEA protocol: the sentence collector, the solution decoded from the sentences
// and the satellite tables the pages draw from. One instance in Vestor, for the whole run.
#pragma once

#include <array>
#include <cstdint>

// The receive buffer holds the '$' and up to 1,023 bytes after it.
constexpr int kNmeaBufferSize = 1024;
// Text of the sentence echo and of a command sentence: 80 characters.
constexpr int kNmeaLineLength = 80;
constexpr int kNmeaMaxFields = 30;
constexpr int kNmeaSatelliteSlots = 12;

struct NmeaCollector {
  std::array<char, kNmeaBufferSize + 1> buffer{};  // one more for the terminator
  int16_t byte_count = 0;  // bytes stored after the '$'
  bool in_sentence = false;
  bool cr_seen = false;
  bool star_seen = false;
  uint16_t checksum = 0;  // exclusive-or of the bytes after '$' before '*'
  bool between_sentences = false;
  std::array<char, kNmeaLineLength + 1> echo{};  // the last accepted sentence as shown
};

struct NmeaSatellite {
  int16_t prn = 0;
  float elevation = 0.0f;  // degrees
  float azimuth = 0.0f;    // degrees
  int16_t snr = 0;
};

struct NmeaSolution {
  double time_of_day = 0.0;  // seconds
  double last_extracted_time = 0.0;
  int16_t fix_quality = 0;
  int16_t fix_valid = 0;
  int16_t satellites_used = 0;
  float hdop = 0.0f;
  double latitude = 0.0, longitude = 0.0;  // degrees, magnitudes
  double signed_latitude = 0.0, signed_longitude = 0.0;
  double height = 0.0;  // metres above the ellipsoid
  double east = 0.0, north = 0.0, up = 0.0;
  bool gga_seen = false;
  char latitude_hemisphere = 'N';
  char longitude_hemisphere = 'E';
};

struct NmeaSatelliteTables {
  std::array<NmeaSatellite, kNmeaSatelliteSlots> visible{};
  int16_t visible_count = 0;
  std::array<int16_t, kNmeaSatelliteSlots> used{};
  int16_t used_count = 0;  // cleared after each tracking table
  int16_t last_fix_mode = 0;
  bool zch_seen = false;  // never cleared: the channel table owns rows 28-39
};

struct NmeaState {
  NmeaCollector collector;
  NmeaSolution solution;
  NmeaSatelliteTables sats;
  bool filtered = false;  // the last sentence failed the solution filter
};
