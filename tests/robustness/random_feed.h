// The common run of the random-input tests: twenty rounds of random bytes, each followed by a
// burst of well-formed but randomly filled or damaged messages from `burst`, fed through the
// main loop of a program started in `protocol`; the program must still run and its screen must
// not have scrolled away.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "rig/rig.h"

template <typename Burst>
void feed_random_rounds(const char* protocol, size_t noise_bytes, Burst burst) {
  Rig rig;
  ASSERT_EQ(rig.start({protocol}), 0);
  rig.run();
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> noise(noise_bytes);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(byte(rng));
    rig.feed_gps(noise);
    rig.run();
    rig.feed_gps(burst(rng));
    rig.run();
  }
  EXPECT_FALSE(rig.v.shell.quit);
  EXPECT_EQ(rig.text(20, 62, 7), "MESSAGE") << rig.dump();  // the screen did not scroll away
}
