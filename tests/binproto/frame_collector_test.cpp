// Receive assembly: bytes from the receiver become checked frames that are dispatched, counted
// and shown, and damaged or runaway frames are reported and dropped.
#include "binproto/frame_collector.h"

#include <gtest/gtest.h>

#include "display/counter_lists.h"
#include "rig/frames.h"
#include "shell/screen_layout.h"

namespace {

struct CollectorRig : Rig {
  CollectorRig() {
    start();
    v.shell.menu_shown = false;  // the counter table occupies the menu area
    clear_menu_area(v);          // as the N key does over the start-up menu
  }
  uint32_t talvex(int number) { return *talvex_counter(v.display, number); }
  std::string prompt() { return text(43, 1, 60); }
};

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string padded(const char* s) {
  std::string t(s);
  t.resize(60, ' ');
  return t;
}

}  // namespace

TEST(FrameCollector, GoodFrameIsShownCountedAndTabled) {
  CollectorRig rig;
  consume_bytes(rig, tagged_frame(1000, 123456, std::vector<uint16_t>(45, 0)));
  EXPECT_EQ(rig.text(6, 36, 8), "  123456");
  EXPECT_EQ(rig.talvex(1000), 1u);
  EXPECT_EQ(rig.text(1, 62, 5), "DTIME");
  EXPECT_EQ(rig.text(3, 62, 17), "1000            1") << rig.dump();
  EXPECT_EQ(rig.screen.bell_count(), 0);
  EXPECT_FALSE(rig.v.bin.in_frame);
}

TEST(FrameCollector, DamagedFramesAreReportedCountedAndDropped) {
  CollectorRig rig;
  auto bad_data = tagged_frame(1000, 7, {1, 2, 3});
  bad_data[12] ^= 0x01;  // a data byte
  consume_bytes(rig, bad_data);
  EXPECT_EQ(rig.prompt(), padded("DATA CHECKSUM ERROR"));
  EXPECT_EQ(rig.v.display.dcsum, 1u);
  EXPECT_EQ(rig.screen.bell_count(), 1);

  auto bad_header = tagged_frame(1000, 7, {1, 2, 3});
  bad_header[8] ^= 0x01;  // header checksum; data intact, so no data check is made
  bad_header[12] ^= 0x01;
  consume_bytes(rig, bad_header);
  EXPECT_EQ(rig.prompt(), padded("HEADER CHECKSUM ERROR"));
  EXPECT_EQ(rig.v.display.hcsum, 1u);
  EXPECT_EQ(rig.v.display.dcsum, 1u);
  EXPECT_EQ(rig.screen.bell_count(), 2);

  EXPECT_EQ(rig.talvex(1000), 0u);
  EXPECT_EQ(rig.text(6, 36, 8), std::string(8, ' '));
  // The next frame right after a dropped one is taken.
  consume_bytes(rig, tagged_frame(1000, 9));
  EXPECT_EQ(rig.talvex(1000), 1u);
  EXPECT_EQ(rig.text(3, 62, 5), "1000 ");
  EXPECT_EQ(rig.text(4, 62, 5), "HCSUM");
  EXPECT_EQ(rig.text(5, 62, 5), "DCSUM");
}

TEST(FrameCollector, HeaderOnlyFrameCompletesAfterTenBytes) {
  CollectorRig rig;
  auto ack = encode_binary_frame(1303, 0x0300, {});
  ASSERT_EQ(ack.size(), 10u);
  consume_bytes(rig, std::vector<uint8_t>(ack.begin(), ack.end() - 1));
  EXPECT_TRUE(rig.v.bin.in_frame);
  consume_binary_byte(rig.v, ack.back());
  EXPECT_FALSE(rig.v.bin.in_frame);
  EXPECT_EQ(rig.text(20, 70, 10), "1303  ACK ");
}

TEST(FrameCollector, SyncInsideDataDoesNotRestartTheFrame) {
  CollectorRig rig;
  consume_bytes(rig, tagged_frame(1009, 5, {0x81FF, 0xFFFF, 0x81FF, 0x0081}));
  EXPECT_EQ(rig.talvex(1009), 1u);
  EXPECT_EQ(rig.v.display.hcsum + rig.v.display.dcsum, 0u);
}

TEST(FrameCollector, SyncNeedsFfThenEightyOneWithNothingBetween) {
  CollectorRig rig;
  auto frame = tagged_frame(1009, 0x12345678);  // no 0xFF byte at its end to arm the next
  std::vector<uint8_t> rest(frame.begin() + 2, frame.end());
  // An armed detector is disarmed by any other byte, a second 0xFF included.
  for (std::vector<uint8_t> lead : {std::vector<uint8_t>{0xFF, 0x00, 0x81},
                                    std::vector<uint8_t>{0xFF, 0xFF, 0x81}}) {
    consume_bytes(rig, concat(lead, rest));
    EXPECT_EQ(rig.talvex(1009), 0u);
  }
  consume_bytes(rig, concat({0x12, 0x81, 0x34}, frame));  // garbage between frames is discarded
  EXPECT_EQ(rig.talvex(1009), 1u);
}

TEST(FrameCollector, LargestFrameIsAcceptedAndOneWordMoreOverflows) {
  CollectorRig rig;
  auto largest = tagged_frame(1007, 1, std::vector<uint16_t>(504, 0x1111));
  ASSERT_EQ(largest.size(), 1024u);
  consume_bytes(rig, largest);
  EXPECT_EQ(rig.talvex(1007), 1u);

  consume_bytes(rig, tagged_frame(1007, 1, std::vector<uint16_t>(505, 0x1111)));
  EXPECT_EQ(rig.prompt(), padded("MESSAGE BUFFER OVERFLOWS 1, CHECK MESSAGE PROTOCOL!"));
  EXPECT_EQ(rig.v.display.bufov, 1u);
  EXPECT_EQ(rig.screen.bell_count(), 1);
  EXPECT_EQ(rig.talvex(1007), 1u);
  for (uint16_t w : rig.v.bin.rx_frame) ASSERT_EQ(w, 0);

  // The overflow count since start-up survives clearing; the table's BUFOV does not.
  rig.v.display.bufov = 0;
  consume_bytes(rig, tagged_frame(1007, 1, std::vector<uint16_t>(600, 0)));
  EXPECT_EQ(rig.prompt(), padded("MESSAGE BUFFER OVERFLOWS 2, CHECK MESSAGE PROTOCOL!"));
  EXPECT_EQ(rig.v.display.bufov, 1u);
}

TEST(FrameCollector, NegativeWordCountIsDroppedAsABadHeaderAtOnce) {
  CollectorRig rig;
  auto frame = encode_binary_frame(1009, 0x0700, {});
  frame[5] = 0x80;  // word 3 = 0x8000
  consume_bytes(rig, std::vector<uint8_t>(frame.begin(), frame.begin() + 6));
  EXPECT_FALSE(rig.v.bin.in_frame);
  EXPECT_EQ(rig.v.display.hcsum, 1u);
  EXPECT_EQ(rig.prompt(), padded("HEADER CHECKSUM ERROR"));
  consume_bytes(rig, tagged_frame(1009, 5));
  EXPECT_EQ(rig.talvex(1009), 1u);
}

TEST(FrameCollector, KorvaneFramesDoNotReachTheTalvexDispatcher) {
  CollectorRig rig;
  rig.v.shell.protocol = KorvaneBinary;
  consume_bytes(rig, tagged_frame(1000, 55));
  EXPECT_EQ(rig.talvex(1000), 0u);
  EXPECT_EQ(rig.text(6, 36, 8), std::string(8, ' '));
  EXPECT_EQ(rig.text(1, 62, 5), "DTIME");  // the table is still refreshed
}

TEST(FrameCollector, ResetDropsAPartFrame) {
  CollectorRig rig;
  auto frame = tagged_frame(1009, 5);
  consume_bytes(rig, std::vector<uint8_t>(frame.begin(), frame.begin() + 8));
  reset_frame_collector(rig.v);
  EXPECT_FALSE(rig.v.bin.in_frame);
  consume_bytes(rig, frame);
  EXPECT_EQ(rig.talvex(1009), 1u);
}
