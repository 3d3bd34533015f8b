// Pacing of the main loop: the inter-message delay against keys and a filling receive ring,
// passes that forward corrections, and bytes lost to a full ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "rig/rig.h"
#include "serial/uart.h"
#include "shell/main_loop.h"

namespace {

std::vector<uint8_t> nav_frames(uint32_t first_tag, int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    auto f = tagged_frame(1000, first_tag + static_cast<uint32_t>(i), std::vector<uint16_t>(47, 0));
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

struct PacingRig : Rig {
  PacingRig() {
    start();
    run();  // the GPS port opens on the first pass
  }
  // "-" doubles the delay: 0.025 s x 2^9 = 12.8 s.
  void slow_down() {
    for (int i = 0; i < 9; ++i) press("-");
    run();
  }
  uint32_t nav_count() { return *talvex_counter(v.display, 1000); }
};

const size_t kFrameBytes = nav_frames(1, 1).size();

}  // namespace

TEST(Pacing, KeyTypedDuringALongDelayEndsTheWaitAndIsHandled) {
  PacingRig rig;
  rig.slow_down();
  std::vector<uint8_t> capture = nav_frames(1, 3);
  rig.write_file("slow.dat", std::string(capture.begin(), capture.end()));
  rig.press("r");
  rig.answer("slow.dat");
  rig.run();
  double slept = rig.clock.slept();
  rig.press("p");  // runs the playback
  rig.press("q");  // typed while the first frame's delay is running
  rig.run();
  EXPECT_FALSE(rig.v.shell.playback);
  EXPECT_EQ(rig.nav_count(), 1u) << "Q ended the playback after the first frame";
  // Only the waits of the playback's end (1 s for its file) remain.
  EXPECT_LT(rig.clock.slept() - slept, 2.0);
}

TEST(Pacing, LiveDelayEndsWhileTheReceiveRingIsMoreThanHalfFull) {
  PacingRig rig;
  rig.slow_down();
  const int frames = static_cast<int>(8000 / kFrameBytes);
  rig.feed_gps(nav_frames(1, frames));
  double slept = rig.clock.slept();
  rig.run();
  EXPECT_EQ(rig.nav_count(), static_cast<uint32_t>(frames));
  // Frames ending with more than half the ring still to read wait not at all.
  size_t waited = 0;
  for (int i = 1; i <= frames; ++i)
    if (static_cast<size_t>(frames - i) * kFrameBytes <= GpsRing::kSize / 2) ++waited;
  EXPECT_NEAR(rig.clock.slept() - slept, 12.8 * static_cast<double>(waited), 0.1);
}

TEST(Pacing, PassThatForwardedACorrectionByteDoesNotWait) {
  Rig rig;
  rig.start({"-C1TB"});
  rig.v.serial.rtcm.com = 2;
  rig.v.shell.rtcm_open_request = true;
  rig.run();
  ASSERT_TRUE(rig.v.serial.rtcm.open);
  rig.clock.advance(60);  // past the pacing of the last correction message
  rig.feed_rtcm({0x41, 0x42});
  EXPECT_TRUE(main_loop_pass(rig.v));
  EXPECT_TRUE(main_loop_pass(rig.v));
  EXPECT_FALSE(main_loop_pass(rig.v)) << "nothing left to do";
}

TEST(Pacing, BytesLostToAFullRingAreSaidAndCauseNoChecksumError) {
  PacingRig rig;
  // More than the ring holds arrives before the loop reads any: 8,191 bytes are kept and the
  // rest is lost, in the middle of a frame. The frames that come next follow the gap.
  std::vector<uint8_t> burst = nav_frames(1, 80);
  rig.feed_gps(burst);
  const size_t lost = burst.size() - (GpsRing::kSize - 1);
  rig.run();
  rig.feed_gps(nav_frames(500, 3));
  rig.run();
  EXPECT_EQ(rig.v.display.dcsum, 0u);
  EXPECT_EQ(rig.v.display.hcsum, 0u);
  EXPECT_EQ(rig.nav_count(), (GpsRing::kSize - 1) / kFrameBytes + 3);
  EXPECT_NE(rig.row(43).find("RECEIVE BUFFER FULL, " + std::to_string(lost) + " BYTES LOST"),
            std::string::npos)
      << rig.row(43);
  EXPECT_EQ(rig.text(6, 36, 8), "     502");
}
