// The simulator's reading of command frames: what it accepts, and how it recovers from what it
// must not act on.
#include "sim/frame_reader.h"

#include <gtest/gtest.h>

TEST(SimFrameReader, ReadsFramesAndSkipsWhatIsNotAGoodFrame) {
  // A header-only query for 1040 and 1303 with two data words, as the program builds them.
  const std::vector<uint8_t> query{0xFF, 0x81, 0x10, 0x04, 0x00, 0x00, 0x00, 0x0F, 0xF1, 0x6A};
  const std::vector<uint8_t> reset{0xFF, 0x81, 0x17, 0x05, 0x02, 0x00, 0x00, 0x07,
                                   0xE8, 0x71, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF};
  std::vector<uint8_t> stream;
  auto add = [&stream](const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) stream.push_back(b);
  };
  add({0x00, 0xFF, 0x00, 0x81});  // noise and a broken sync
  add(query);
  std::vector<uint8_t> bad_header = query;
  bad_header[8] ^= 1;
  add(bad_header);
  std::vector<uint8_t> bad_data = reset;
  bad_data[12] = 0x02;
  add(bad_data);
  // A negative word count and one past the largest frame are dropped as framing errors.
  for (uint8_t hi : {uint8_t{0xFF}, uint8_t{0x01}}) {
    add({0xFF, 0x81, 0x17, 0x05, 0xFB, hi});
  }
  add(reset);

  uint32_t bad = 0;
  std::vector<ReadFrame> frames = read_all_frames(stream, &bad);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].number, 1040);
  EXPECT_EQ(frames[0].flags, 0x0F00);
  EXPECT_TRUE(frames[0].data.empty());
  EXPECT_EQ(frames[1].number, 1303);
  EXPECT_EQ(frames[1].flags, 0x0700);
  EXPECT_EQ(frames[1].data, (std::vector<uint16_t>{0x0000, 0x0001}));
  EXPECT_EQ(bad, 4u);
}
