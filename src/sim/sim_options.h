// What the receiver simulator plays: which receiver family and output format, the seed that
// fixes its sky, track and noise, how fast its clock runs against real time, and the UTC time
// at its power-on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SimFamily { Talvex, Korvane };
enum class SimFormat { Binary, Nmea };

// UTC 2024-03-01 12:00:00, the power-on time when the caller gives none, so that generated
// captures are the same bytes on every run.
constexpr double kSimDefaultStartUnix = 1709294400.0;

struct SimOptions {
  SimFamily family = SimFamily::Talvex;
  SimFormat format = SimFormat::Binary;
  uint64_t seed = 1;
  double speed = 1.0;  // simulated seconds per real second (real-time driver only)
  double start_unix_seconds = kSimDefaultStartUnix;
  bool differential = false;
  // Noise on the pseudo-ranges, carrier phases and range rates of message 1102 (the solution's
  // own noise stays).
  bool measurement_noise = true;
  // TALVEX messages logged every second from each start, besides 1000, 1002, 1003 and 1005.
  std::vector<uint16_t> logged;
  // Keep the true position of every second (SimReceiver::truth).
  bool keep_truth = false;  // corrections present from power-on, without any 1351
  // Seconds after each start at which the receiver loses every satellite and stays without
  // navigation until restarted (1303); 0 never.
  double lose_fix_after = 0.0;
  // Flash upload: the block (from 1) that the receiver asks for once more after taking it,
  // and the block after which it stops answering; 0 never.
  int flash_resend_block = 0;
  int flash_abandon_block = 0;
};

// True for the family and format combinations this simulator can play.
bool sim_supports(const SimOptions& options);

// Parses "talvex" / "korvane" and "binary" / "nmea" (any case). False for other words.
bool parse_sim_family(const std::string& word, SimFamily& family);
bool parse_sim_format(const std::string& word, SimFormat& format);
