// The simulator's random numbers: a small generator whose sequence depends only on its seed,
// on every platform and compiler, so a seed always gives the same receiver output.
#pragma once

#include <cstdint>

struct SimRandom {
  uint64_t state = 0;
};

inline void seed_random(SimRandom& r, uint64_t seed) { r.state = seed; }

inline uint64_t next_random(SimRandom& r) {
  uint64_t z = (r.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [0, 1).
inline double random_unit(SimRandom& r) {
  return static_cast<double>(next_random(r) >> 11) * (1.0 / 9007199254740992.0);
}

inline double random_between(SimRandom& r, double lo, double hi) {
  return lo + (hi - lo) * random_unit(r);
}

// Roughly normal with mean 0 and deviation 1 (sum of twelve uniforms), cheap and bounded.
inline double random_normal(SimRandom& r) {
  double s = 0.0;
  for (int i = 0; i < 12; ++i) s += random_unit(r);
  return s - 6.0;
}
