#include "binproto/frame_checksum.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "rig/frames.h"

TEST(FrameChecksum, HeaderOnlyQueryIsTenBytes) {
  std::vector<uint8_t> expect{0xFF, 0x81, 0x10, 0x04, 0x00, 0x00, 0x00, 0x0F, 0xF1, 0x6A};
  EXPECT_EQ(encode_binary_frame(1040, 0x0F00, {}), expect);
}

TEST(FrameChecksum, FrameWithDataCarriesBothChecksums) {
  std::vector<uint16_t> data{0x0000, 0x0001};
  std::vector<uint8_t> expect{0xFF, 0x81, 0x17, 0x05, 0x02, 0x00, 0x00, 0x07,
                              0xE8, 0x71, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF};
  EXPECT_EQ(encode_binary_frame(1303, 0x0700, data), expect);
}

// The sum a played-back frame is checked with, against a plain word-by-word sum: every run
// length up to past five vectors, from word 0 (the header) and word 5 (the data). Each frame is
// a buffer of exactly its bytes, so a read outside it is caught by the sanitizer.
TEST(FrameChecksum, FrameWordSumMatchesThePlainSumForEveryLength) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP();
  std::mt19937 random(3);
  for (size_t first : {0u, 5u}) {
    for (size_t count = 0; count <= 45; ++count) {
      std::vector<uint8_t> bytes(2 * (first + count));
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      std::vector<uint16_t> words = frame_words(bytes);
      uint16_t plain = 0;
      for (size_t k = first; k < words.size(); ++k) plain = static_cast<uint16_t>(plain + words[k]);
      EXPECT_EQ(sum_of_frame_words(bytes.data(), first, count), plain)
          << "from word " << first << ", " << count << " words";
    }
  }
}
