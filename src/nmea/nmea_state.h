// State of the NMEA protocol: the sentence collector, the solution decoded from the sentences
// and the satellite tables the pages draw from. One instance in Vestor, for the whole run.
#pragma once

#include <array>
#include <cstddef>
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
  // What east, north and up were last computed from: position, then reference position.
  std::array<double, 6> offsets_from{};
  bool offsets_known = false;
};

struct NmeaSatelliteTables {
  std::array<NmeaSatellite, kNmeaSatelliteSlots> visible{};
  int16_t visible_count = 0;
  std::array<int16_t, kNmeaSatelliteSlots> used{};
  int16_t used_count = 0;  // cleared after each tracking table
  int16_t last_fix_mode = 0;
  bool zch_seen = false;  // never cleared: the channel table owns rows 28-39
};

// What the fields painted when seen show: the latest value each was given, kept until the
// field is painted. A field that writes fewer cells at one time than at another also keeps
// the cells an earlier value since the last painting blanked, so that one painting leaves
// what painting every value would have left.
struct NmeaSeenEcho {
  std::array<char, kNmeaLineLength> text{};  // the sentence as shown on the prompt line
  uint8_t length = 0;
};

struct NmeaSeenVisible {
  std::array<NmeaSatellite, kNmeaSatelliteSlots> visible{};
  int16_t visible_count = 0;
};

// One row of the tracking table or of the channel table.
struct NmeaSeenRow {
  int16_t prn = 0;
  int16_t snr = 0;
  uint8_t kind = 0;     // what the row shows; 0: blank
  uint8_t status = 0;   // the channel's status bits
  bool tail_blanked = false;  // columns 18-19 blanked since the last painting
};

struct NmeaSeenTracking {
  std::array<NmeaSeenRow, kNmeaSatelliteSlots> rows{};
  bool table_pending = false;
  // The used satellites a GSA wrote into the table's first column since the table.
  std::array<int16_t, kNmeaSatelliteSlots> used_prn{};
  std::array<bool, kNmeaSatelliteSlots> used_pending{};
};

// The data screen's fields written by sentences of more than one kind, and what each shows.
enum class NmeaPageField : uint8_t {
  Status,      // (1, 7)
  Mode,        // (2, 7)
  Quality,     // (3, 7)
  Satellites,  // (1, 21)
  Date,        // (1, 36)
  Time,        // (2, 31)
  Pdop,        // (5, 19)
  Hdop,        // (6, 19)
  Vdop,        // (7, 19)
  Latitude,    // (14, 6)
  Longitude,   // (15, 6)
  Height,      // (16, 6)
  Speed,       // (14, 24)
  Course,      // (15, 24)
  Variation,   // (16, 24)
  Separation,  // (23, 69), KORVANE NMEA (22, 77)
  Station,     // (22, 68)
  Count
};

struct NmeaSeenValue {
  const char* text = "";  // Status, Mode, Quality
  bool alert = false;     // in the alert colour
  bool delta = false;     // Latitude, Longitude, Height: the delta view's offsets
  char letter = ' ';      // the hemisphere or the fix valid mark
  double number = 0.0;
  long whole[3] = {0, 0, 0};
};

struct NmeaSeenFields {
  std::array<NmeaSeenValue, static_cast<std::size_t>(NmeaPageField::Count)> values{};
  NmeaSeenEcho echo;
  bool filter_on = false;
  NmeaSeenVisible visible;
  NmeaSeenTracking tracking;
  std::array<NmeaSeenRow, kNmeaSatelliteSlots> channels{};
  bool channels_pending = false;
};

// The talkers the relaxed reading takes as GP, GP first: the index of a talker's GSV list.
constexpr int kNmeaTalkers = 8;
// A GSV sequence numbers its messages 1-9, four satellites each.
constexpr int kNmeaTalkerSlots = 36;

// One talker's GSV sequence in the relaxed reading: its satellites by message number, as the
// satellites in view table takes them from a GP sequence.
struct NmeaTalkerSequence {
  std::array<NmeaSatellite, kNmeaTalkerSlots> slots{};
  int16_t in_view = 0;        // field 3 of its last GSV
  int16_t first_message = 0;  // the message that started the sequence: 1, or more when the
                              // numbering goes on from another talker's sequence
  int16_t last_message = 0;   // 0: no GSV of this talker yet
  int16_t highest_message = 0;  // since the sequence started
  int32_t round = 0;  // the GSV round of its last GSV
};

// What the relaxed reading keeps besides the tables: each talker's GSV sequence, the GSV
// rounds (a round starts when the talker that started the last one starts its sequence anew,
// or when a talker starts its sequence twice in one round), and the time of day of the last
// GSA, which tells whether the next GSA belongs to the same epoch.
struct NmeaRelaxedSatellites {
  std::array<NmeaTalkerSequence, kNmeaTalkers> talkers{};
  int32_t round = 0;
  int leader = -1;  // the talker that started the current round
  double gsa_time = -1.0;
};

struct NmeaState {
  // Sentences read as loggers and other programs write them (--nmea-relaxed): LF or CR alone
  // ends a sentence, the GNSS talkers stand for GP, lower-case checksum digits are good.
  bool relaxed = false;
  NmeaRelaxedSatellites relaxed_sats;
  NmeaCollector collector;
  NmeaSolution solution;
  NmeaSatelliteTables sats;
  bool filtered = false;  // the last sentence failed the solution filter
  NmeaSeenFields seen;
};
