// Receive assembly: bytes from the receiver become checked frames that are dispatched, counted
// and shown, and damaged or runaway frames are reported and dropped.
#include "dispatch/frame_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "shell/screen_layout.h"

namespace {

struct CollectorRig : Rig {
  explicit CollectorRig(std::vector<std::string> args = {}) {
    start(std::move(args));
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

// The block path a playback uses against the byte path live data uses: a stream of good frames,
// damaged headers and data, negative word counts, doubled sync bytes and noise, handed over in
// blocks of random sizes (each call returns after a frame, or goes on while asked to), leaves
// the same counters, screen, frame positions and collector state as one byte at a time; in
// TALVEX binary and in KORVANE binary (its navigation and visible satellites messages, the
// frames of random words and lengths).
class BlocksAndBytes : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BlocksAndBytes, CollectTheSame) {
  const auto [first, second] = GetParam();
  const bool korvane = first < 1000;
  std::mt19937 random(7);
  std::vector<uint8_t> stream;
  for (int k = 0; k < 400; ++k) {
    std::vector<uint16_t> data(random() % (korvane ? 70 : 40));
    for (uint16_t& w : data) w = static_cast<uint16_t>(random());
    if (korvane && data.size() > 2) data[2] &= 0xF3FF;  // no acknowledgement flags
    const auto number = static_cast<uint16_t>(k % 2 ? first : second);
    std::vector<uint8_t> frame =
        korvane ? encode_binary_frame(number, 0, data)
                : tagged_frame(number, static_cast<uint32_t>(random()), data);
    switch (random() % 8) {
      case 0: frame[8] ^= 0x10; break;                    // header checksum
      case 1: if (frame.size() > 12) frame[11] ^= 1; break;  // data checksum
      case 2: frame[5] = 0x80; break;                     // negative word count
      case 3: frame.insert(frame.begin(), 0xFF); break;   // FF FF 81 is no sync
      case 4: frame.resize(frame.size() / 2); break;      // cut short
      case 5:
        for (auto n = random() % 9; n > 0; --n) frame.push_back(static_cast<uint8_t>(random()));
        break;
      default: break;
    }
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  const std::vector<std::string> args = korvane ? std::vector<std::string>{"-C1KB"}
                                                : std::vector<std::string>{};
  CollectorRig by_byte(args);
  CollectorRig by_block(args);
  auto count = [korvane](CollectorRig& rig, int number) {
    return korvane ? *korvane_counter(rig.v.display, number) : rig.talvex(number);
  };
  int64_t byte_position = 0;
  for (uint8_t b : stream) {
    ++byte_position;
    consume_binary_byte(by_byte.v, b);
  }
  int64_t block_position = 0;
  std::span<const uint8_t> rest(stream);
  while (!rest.empty()) {
    std::span<const uint8_t> block = rest.first(std::min<size_t>(rest.size(), 1 + random() % 300));
    while (!block.empty()) {
      by_block.v.shell.frame_ended = false;
      // Every other block also goes on past the frames that lay whole in it.
      bool (*always)(const Vestor&) = [](const Vestor&) { return true; };
      size_t n = consume_binary_bytes(by_block.v, block, block_position,
                                      rest.size() % 2 ? always : nullptr);
      ASSERT_GT(n, 0u);
      block = block.subspan(n);
      rest = rest.subspan(n);
    }
  }
  EXPECT_EQ(block_position, byte_position);
  EXPECT_EQ(count(by_block, first), count(by_byte, first));
  EXPECT_EQ(count(by_block, second), count(by_byte, second));
  EXPECT_GT(count(by_byte, first), 50u);
  EXPECT_EQ(by_block.v.display.hcsum, by_byte.v.display.hcsum);
  EXPECT_EQ(by_block.v.display.dcsum, by_byte.v.display.dcsum);
  EXPECT_EQ(by_block.v.display.bufov, by_byte.v.display.bufov);
  EXPECT_GT(by_byte.v.display.hcsum, 20u);
  EXPECT_EQ(by_block.v.bin.in_frame, by_byte.v.bin.in_frame);
  EXPECT_EQ(by_block.v.bin.byte_count, by_byte.v.bin.byte_count);
  EXPECT_EQ(by_block.v.bin.sync_armed, by_byte.v.bin.sync_armed);
  EXPECT_EQ(by_block.screen.bell_count(), by_byte.screen.bell_count());
  EXPECT_TRUE(by_block.screen == by_byte.screen) << by_block.dump() << by_byte.dump();
}

INSTANTIATE_TEST_SUITE_P(Protocols, BlocksAndBytes,
                         testing::Values(std::pair{1000, 1009}, std::pair{103, 102}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& p) {
                           return p.param.first < 1000 ? "KorvaneBinary" : "TalvexBinary";
                         });

// A damaged data word or data checksum, at every byte of frames of every length up to past
// three vectors of words (whole vectors, a last part one, frames too short for one), is found
// by the block path: reported and counted, the frame dropped. The good frame after it is taken
// where it lies, without being gathered in the receive buffer.
TEST(FrameCollector, BlockPathFindsADamagedDataByteAnywhere) {
  CollectorRig rig;
  bool (*always)(const Vestor&) = [](const Vestor&) { return true; };
  auto take = [&](const std::vector<uint8_t>& bytes) {
    int64_t position = 0;
    for (std::span<const uint8_t> rest(bytes); !rest.empty();)
      rest = rest.subspan(consume_binary_bytes(rig.v, rest, position, always));
  };
  uint32_t damaged = 0;
  for (size_t n = 1; n <= 26; ++n) {
    std::vector<uint16_t> data(n);
    for (size_t k = 0; k < n; ++k) data[k] = static_cast<uint16_t>(0x1111 * (k + 1));
    const std::vector<uint8_t> good = encode_binary_frame(1009, 0x0700, data);
    for (size_t at = 10; at < good.size(); ++at) {
      std::vector<uint8_t> bad = good;
      bad[at] ^= 0x04;
      take(bad);
      ++damaged;
      ASSERT_EQ(rig.v.display.dcsum, damaged) << n << " data words, byte " << at;
      rig.v.bin.rx_frame.fill(0xA5A5);
      take(good);
      ASSERT_EQ(rig.talvex(1009), damaged) << n << " data words, byte " << at;
      ASSERT_EQ(std::count(rig.v.bin.rx_frame.begin(), rig.v.bin.rx_frame.end(), 0xA5A5),
                kFrameMaxWords) << n << " data words: gathered";
    }
  }
  EXPECT_EQ(rig.prompt(), padded("DATA CHECKSUM ERROR"));
}
