// Whatever arrives on the GPS port, the program keeps running: random bytes, and real frames
// with random damage (flipped bits, cut short, wrong counts), fed through the main loop in
// both binary protocols. The sanitizers of the test build turn any read or write past a buffer
// into a failure.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "binproto/frame_checksum.h"
#include "rig/rig.h"
#include "robustness/random_feed.h"

namespace {

std::vector<uint8_t> damaged_frames(std::mt19937& rng, size_t count) {
  const uint16_t numbers[] = {1000, 1001, 1002, 1003, 1005, 1007, 1009, 1011, 1012, 1102,
                              1108, 101,  102,  0xFFFF, 0};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(numbers)) - 1);
  std::uniform_int_distribution<int> words(0, 300);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> damage(0, 3);
  std::vector<uint8_t> out;
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint16_t> data(static_cast<size_t>(words(rng)));
    for (uint16_t& w : data) w = static_cast<uint16_t>(byte(rng) | (byte(rng) << 8));
    std::vector<uint8_t> f = encode_binary_frame(numbers[pick(rng)], 0x0700, data);
    switch (damage(rng)) {
      case 0:  // a flipped bit somewhere
        f[static_cast<size_t>(byte(rng)) % f.size()] ^= static_cast<uint8_t>(1 << (byte(rng) % 8));
        break;
      case 1:  // cut short
        f.resize(f.size() / 2);
        break;
      case 2:  // a word count that does not match, header checksum made good again
        if (f.size() >= 10) {
          f[4] = static_cast<uint8_t>(byte(rng));
          f[5] = static_cast<uint8_t>(byte(rng));
          uint16_t w[4];
          for (size_t k = 0; k < 4; ++k) w[k] = static_cast<uint16_t>(f[2 * k] | (f[2 * k + 1] << 8));
          uint16_t c = frame_checksum(w);
          f[8] = static_cast<uint8_t>(c & 0xFF);
          f[9] = static_cast<uint8_t>(c >> 8);
        }
        break;
      default:  // left good
        break;
    }
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

}  // namespace

class RandomInput : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomInput, ProgramKeepsRunningAndKeepsItsScreen) {
  feed_random_rounds(GetParam(), 4000, [](std::mt19937& rng) { return damaged_frames(rng, 20); });
}

INSTANTIATE_TEST_SUITE_P(BinaryProtocols, RandomInput, ::testing::Values("-C1TB", "-C1KB"));
