// Correction forwarding: bytes from the RTCM port go to the receiver in the selected binary
// protocol's correction message, filtered and paced.
#include "control/correction_forwarding.h"

#include <gtest/gtest.h>

#include "console/timing.h"
#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "serial/uart.h"

namespace {

// A started rig with both ports open and the protocol set directly, so that a test only feeds RTCM
// bytes and counts calls.
struct ForwardRig : Rig {
  explicit ForwardRig(ProtocolMode protocol) {
    start();
    v.shell.protocol = protocol;
    v.serial.rtcm.com = 2;  // the default settings leave the RTCM port unset
    open_gps_port(v);
    open_rtcm_port(v);
    clock.advance(60);  // well past the start value of the last correction tick
  }
  // Each call takes at most one byte from the ring, skipped bytes included, so a test needs as
  // many steps as it fed bytes.
  void steps(int n) {
    for (int i = 0; i < n; ++i) forward_corrections(v);
  }
  // The clock moves in small steps so that it stops on the first reading at the tick; a coarse
  // step could overshoot and spoil the check at ten ticks.
  void advance_to_tick(uint32_t tick) {
    while (read_tick_count(v) < tick) clock.advance(0.005);
  }
};

}  // namespace

TEST(CorrectionForwarding, TalvexMessageCarriesTheBytesInArrivalOrder) {
  ForwardRig rig(TalvexBinary);
  std::vector<uint8_t> fed;
  // The TALVEX message carries a zero word ahead of the correction words.
  std::vector<uint16_t> data{0};
  for (int i = 0; i < 40; ++i) {
    uint8_t b = static_cast<uint8_t>(0x40 + i);
    fed.push_back(b);
    if (i % 2 == 1) data.push_back(static_cast<uint16_t>((fed[fed.size() - 2]) | (b << 8)));
    // Fillers follow odd i only, so they never split a pair and fed[size - 2] above is the pair's
    // low byte: i = 1 gives 0x4140.
    if (i % 10 == 3) fed.insert(fed.end(), {0x00, 0x3F, 0x80, 0xFF});  // skipped
  }
  rig.feed_rtcm(fed);
  // 40 kept and 16 skipped bytes make 56 steps; the message goes out on the last.
  rig.steps(static_cast<int>(fed.size()) - 1);
  EXPECT_TRUE(rig.take_sent_gps().empty());
  rig.steps(1);
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(1351, 0x0700, data));
  EXPECT_EQ(data.size(), 21u);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1351), 1u);
  EXPECT_EQ(rig.text(20, 70, 9), "1351 SENT");
}

TEST(CorrectionForwarding, KorvaneMessageAtLengthTwo) {
  ForwardRig rig(KorvaneBinary);
  rig.v.shell.correction_length = 2;
  rig.feed_rtcm({0x41, 0x42, 0x43, 0x44});
  rig.steps(4);
  // Two words take four bytes, low byte first, with no leading zero word here.
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(210, 0x1000, std::vector<uint16_t>{0x4241, 0x4443}));
  EXPECT_EQ(*korvane_counter(rig.v.display, 210), 1u);
  EXPECT_EQ(rig.text(20, 70, 9), " 210 LOG ");
}

TEST(CorrectionForwarding, NextMessageWaitsElevenTicks) {
  ForwardRig rig(KorvaneBinary);
  rig.v.shell.correction_length = 2;
  rig.feed_rtcm({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
  rig.steps(4);
  ASSERT_FALSE(rig.take_sent_gps().empty());
  uint32_t sent_at = rig.v.shell.last_correction_tick;

  rig.advance_to_tick(sent_at + 10);
  rig.steps(20);
  EXPECT_TRUE(rig.take_sent_gps().empty());
  EXPECT_EQ(rig.v.serial.correction_count, 0);  // the bytes wait in the ring

  rig.advance_to_tick(sent_at + 11);
  rig.steps(4);
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(210, 0x1000, std::vector<uint16_t>{0x4645, 0x4847}));
}

TEST(CorrectionForwarding, NmeaProtocolsNeverReadTheRing) {
  for (ProtocolMode p : {KorvaneNmea, TalvexNmea}) {
    ForwardRig rig(p);
    rig.feed_rtcm({0x41, 0x42, 0x43, 0x44});
    rig.steps(100);
    // The first byte fed is still at the head, so the 100 steps took nothing.
    EXPECT_EQ(rtcm_ring_get(rig.v), 0x41);
    EXPECT_TRUE(rig.take_sent_gps().empty());
  }
}

TEST(CorrectionForwarding, LengthOutsideOneToThirtyTwoIsRefusedOrBounded) {
  struct Case {
    int16_t entry;
    int16_t kept;
  };
  // With 20 in force, 0 becomes 2, 1 and 32 are taken, and 33 and -1 leave 20.
  for (Case c : {Case{0, 2}, Case{1, 1}, Case{32, 32}, Case{33, 20}, Case{-1, 20}})
    EXPECT_EQ(accept_correction_length(c.entry, 20), c.kept) << c.entry;

  // A stored length past the buffer still sends messages of 32 words.
  ForwardRig rig(TalvexBinary);
  rig.v.shell.correction_length = 200;
  rig.feed_rtcm(std::vector<uint8_t>(64, 0x55));
  rig.steps(64);
  auto sent = rig.take_sent_gps();
  // 10 header bytes, 2 of data checksum, and 33 words: the zero word and 32 from the 64 bytes.
  ASSERT_EQ(sent.size(), 12u + 2u * 33u);
  EXPECT_EQ(frame_words(sent)[2], 33);
}
