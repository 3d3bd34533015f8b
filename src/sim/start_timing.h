// How long the simulated receiver takes to navigate after a start, by the kind of start the
// command asked for. A hot start (a plain restart: 1303 without option bits, the KORVANE reset,
// the NMEA restart sentence) still holds its ephemerides and navigates within a few seconds;
// a warm start (1303 invalidating RAM, EEPROM or the RTC) has its almanac, time and position
// but collects the ephemerides again, about 30 s; a cold start (1303 forcing it, the factory
// test reset 1304, KORVANE 201 with the cold start word) first searches the sky and then
// collects the ephemerides, 30-45 s and never under 18 s. Each start draws its time from the
// receiver's seeded random stream, so the seed spreads them and a seed repeats them.
#pragma once

#include <cstdint>

#include "sim/sim_random.h"

enum class SimStart { Hot, Warm, Cold };

struct SimStartRange {
  SimStart kind;
  double shortest, longest;  // simulated seconds from the command to the first fix
};

inline constexpr SimStartRange kSimStartRanges[] = {
    {SimStart::Hot, 4.0, 6.0},
    {SimStart::Warm, 27.0, 33.0},
    {SimStart::Cold, 30.0, 45.0},
};

// No cold start navigates sooner than this: an ephemeris takes 18 s to be broadcast whole.
constexpr double kSimShortestColdStart = 18.0;

// The acquisition time of a start of `kind`, drawn from `rng`.
double draw_start_seconds(SimRandom& rng, SimStart kind);

// The kind of start TALVEX message 1303 asks for by word 7: bit 15 (force cold start) a cold
// start, bits 0-2 (invalidate RAM, EEPROM, RTC) a warm one, none a hot one.
SimStart talvex_restart_kind(uint16_t word7);
