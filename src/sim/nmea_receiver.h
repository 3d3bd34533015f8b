// The simulated receiver speaking NMEA-0183: the standard sentences (GGA, GLL, GSA, GSV, RMC,
// VTG, ZDA) and the proprietary ones the pages read (PTQXZCH, PTQXDGP, PTQXRID and PTQXCOM,
// PTQXALT and PTQXBIT when asked), built from the same epoch as the binary messages, each
// logged at its own interval. It reads the command sentences a console sends: queries, both
// families' log controls, the built-in test request, the initialisations (time, position,
// altitude), the restart and the switch back to binary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_options.h"

struct SimEpoch;

// The sentences the receiver can log or answer a query with, in their output order.
enum class SimSentence : uint8_t { Gga, Gll, Gsa, Gsv, Rmc, Vtg, Zda, Zch, Dgp, Rid, Com, Alt, Bit };
constexpr int kSimSentenceCount = 13;

struct NmeaSimLog {
  bool on = false;
  uint16_t interval = 1;  // seconds; 0 sends once at the next second
  uint16_t offset = 0;
};

// What an initialisation sentence ($PTQXINIT,V,...) gave: the UTC time, the position or only
// the altitude, for the receiver to take over.
struct NmeaInitialisation {
  bool has_time = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool has_position = false;  // latitude and longitude, with the altitude when given
  bool has_altitude = false;
  double latitude_deg = 0.0, longitude_deg = 0.0, altitude_m = 0.0;
};

struct NmeaSimState {
  std::array<NmeaSimLog, kSimSentenceCount> logs{};
  std::vector<SimSentence> queried;  // answered with the next output
  // The command sentence being read, from its '$'.
  std::string line;
  bool in_line = false;
  NmeaInitialisation initialisation;  // the last one read (NmeaCommandAction::Initialise)
  uint32_t good_commands = 0;
  uint32_t bad_commands = 0;  // checksum errors and unknown sentences
};

// A start: the default logs of the family (the proprietary identification once).
void nmea_sim_start(NmeaSimState& s, SimFamily family);

// The sentences due at this second, appended to `out`.
void append_nmea_epoch(NmeaSimState& s, SimFamily family, const SimEpoch& e, int64_t second,
                       std::vector<uint8_t>& out);

// What a command sentence asks of the receiver beyond its NMEA logs.
enum class NmeaCommandAction : uint8_t { None, SwitchToBinary, Restart, Initialise };

// One byte sent to the receiver; a complete command sentence with a good checksum (or none)
// is carried out at once: logs changed or a query queued here, a switch or restart returned.
NmeaCommandAction read_nmea_command_byte(NmeaSimState& s, uint8_t byte);
