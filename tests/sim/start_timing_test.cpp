// How long the simulated receiver takes to navigate after each kind of start its commands ask
// for, over many seeds: within the kind's range, never a cold start under 18 s, and spread by
// the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/receiver_sim.h"
#include "sim_frames.h"

namespace {

constexpr double kCommandAt = 30.0;  // simulated seconds after power-on

struct Start {
  const char* what;
  SimFamily family;
  SimFormat format;
  std::vector<uint8_t> command;
  double shortest, longest;  // seconds from the command to the first fix, as the issue asks
};

// Seconds from the command to the first second the receiver navigates in (whole seconds: the
// receiver reports once a second).
double start_seconds(const Start& s, uint64_t seed) {
  SimOptions o;
  o.family = s.family;
  o.format = s.format;
  o.seed = seed;
  SimReceiver sim;
  sim_power_on(sim, o);
  std::vector<uint8_t> out;
  sim_step_to(sim, kCommandAt, out);
  sim_receive(sim, s.command);
  for (int second = 1; second <= 120; ++second) {
    out.clear();
    sim_step_to(sim, kCommandAt + second, out);
    if (s.family == SimFamily::Talvex && s.format == SimFormat::Binary) {
      std::vector<ReadFrame> nav = frames_numbered(read_all_frames(out), 1000);
      if (!nav.empty() && word(nav.back(), 10) == 0) return second;
    } else if (sim_navigating(sim, kCommandAt + second)) {
      return second;
    }
  }
  return -1;
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> korvane_201(uint16_t control) {
  std::vector<uint16_t> data(30, 0);
  data[0] = control;
  return command(201, 0, data);
}

}  // namespace

TEST(SimStarts, EachKindNavigatesWithinItsRangeSpreadByTheSeed) {
  const Start starts[] = {
      {"TALVEX 1303 force cold start", SimFamily::Talvex, SimFormat::Binary,
       command(1303, 0x0700, {0x0000, 0x8005}), 30, 45},
      {"TALVEX 1303 invalidate RAM", SimFamily::Talvex, SimFormat::Binary,
       command(1303, 0x0700, {0x0000, 0x0001}), 25, 35},
      {"TALVEX 1303 plain", SimFamily::Talvex, SimFormat::Binary,
       command(1303, 0x0700, {0x0000, 0x0000}), 3, 7},
      {"TALVEX factory test reset", SimFamily::Talvex, SimFormat::Binary,
       command(1304, 0x0700, {0xA55A}), 30, 45},
      {"KORVANE 201 cold start", SimFamily::Korvane, SimFormat::Binary, korvane_201(0x0040), 30,
       45},
      {"KORVANE 201 reset", SimFamily::Korvane, SimFormat::Binary, korvane_201(0x0010), 3, 7},
      {"TALVEX NMEA restart", SimFamily::Talvex, SimFormat::Nmea,
       bytes("$PTQXINIT,A,,,,,,,,,,,,,*56\r\n"), 3, 7},
      {"KORVANE NMEA restart", SimFamily::Korvane, SimFormat::Nmea,
       bytes("$PTQXINIT,A,,,,,,,,,,,,,*56\r\n"), 3, 7},
  };
  for (const Start& s : starts) {
    std::vector<double> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      double t = start_seconds(s, seed);
      EXPECT_GE(t, s.shortest) << s.what << " seed " << seed;
      EXPECT_LE(t, s.longest + 1) << s.what << " seed " << seed;  // the next whole second
      seen.push_back(t);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_LT(seen.front(), seen.back()) << s.what << ": the same for every seed";
  }
}
