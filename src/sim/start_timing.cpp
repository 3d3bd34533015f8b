/*
 * Maps a restart command's option word to a kind of start and draws that kind's duration from the
 * range table.
 */
#include "sim/start_timing.h"

#include <algorithm>
#include <cmath>

double draw_start_seconds(SimRandom& rng, SimStart kind) {
  for (const SimStartRange& r : kSimStartRanges) {
    if (r.kind != kind) continue;
    if (kind == SimStart::Hot)  // whole seconds, as the receiver has always drawn them
      return r.shortest + static_cast<double>(next_random(rng) % 3);
    const double seconds = random_between(rng, r.shortest, r.longest);
    return kind == SimStart::Cold ? std::max(seconds, kSimShortestColdStart) : seconds;
  }
  return kSimStartRanges[0].shortest;
}

SimStart talvex_restart_kind(uint16_t word7) {
  // Bit 15 outranks the low bits: 0x8001 is a cold start, 0x0008 a hot one.
  if (word7 & 0x8000) return SimStart::Cold;
  if (word7 & 0x0007) return SimStart::Warm;
  return SimStart::Hot;
}
