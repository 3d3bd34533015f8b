// Every KORVANE message number with random words of every length, its checksums good, through
// the frame collector: whatever the fields hold, the program shows something and goes on.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "korvane/korvane_frames.h"

namespace {

constexpr uint16_t kNumbers[] = {101, 102, 103, 104, 105, 106, 107, 111, 112, 113,
                                 117, 152, 153, 201, 205, 213, 2309, 2319, 999};

TEST(KorvaneRobustness, RandomFieldsOfEveryMessage) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1KB"}), 0);
  rig.run();
  std::mt19937 rng(20261222);
  for (uint16_t number : kNumbers) {
    for (int length : {0, 1, 5, 20, 40, 57, 58, 63, 64, 67, 120}) {
      for (int round = 0; round < 4; ++round) {
        std::vector<uint16_t> data(static_cast<size_t>(length));
        for (uint16_t& w : data) w = static_cast<uint16_t>(rng());
        // Random flags would make most frames acknowledgements; keep a few of those.
        uint16_t flags = round == 3 ? static_cast<uint16_t>(rng()) : 0;
        // Message 101 fills the built-in test page and waits for a key.
        if (number == 101 && (flags & 0x0C00) == 0) rig.press_in_prompt("Enter");
        consume_bytes(rig, encode_binary_frame(number, flags, data));
      }
    }
  }
  rig.v.korvane.bit_wait = false;
  deliver(rig, navigation_frame(0));
  EXPECT_EQ(rig.text(1, 7, 5), "   3D");
  EXPECT_EQ(rig.keys.queued(), 0u);
}

}  // namespace
