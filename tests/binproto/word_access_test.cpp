#include "binproto/word_access.h"

#include <gtest/gtest.h>

#include <array>

TEST(WordAccess, GettersMoveTheNamedBits) {
  std::array<uint16_t, 8> f{0x81FF, 0xABCD, 0x0001, 0x0002, 0xFFC5, 0x1234, 0, 0};
  uint16_t u = 0;
  EXPECT_EQ(get_bits(u, f, 2, 0, 16), 0xABCD);
  EXPECT_EQ(get_bits(u, f, 2, 0, 6), 0x0D);
  EXPECT_EQ(get_bits(u, f, 5, 12, 4), 0xF);  // logical shift: never negative
  EXPECT_EQ(get_bit(u, f, 2, 0), 1);
  EXPECT_EQ(get_bit(u, f, 2, 1), 0);
  uint8_t b = 0;
  EXPECT_EQ(get_byte(b, f, 2, 1), 0xAB);
  EXPECT_EQ(get_byte(b, f, 2, 0), 0xCD);
  uint32_t l = 0;
  EXPECT_EQ(get_long(l, f, 3), 131073u);
  int16_t s = 0;
  EXPECT_EQ(get_word(s, f, 5), static_cast<int16_t>(0xFFC5));
  EXPECT_EQ(get_word(u, f, 1), 0x81FF);  // word 1 is the sync word
  uint16_t t[3] = {};
  get_triple(t, f, 4);
  EXPECT_EQ(t[0], 0x0002);
  EXPECT_EQ(t[2], 0x1234);
}

TEST(WordAccess, SettersOrBitsAndOverwriteWords) {
  std::array<uint16_t, 4> f{};
  put_bit(2, f, 1, 3);
  EXPECT_EQ(f[0], 0);  // only bit 0 of the value counts
  put_bit(3, f, 1, 3);
  EXPECT_EQ(f[0], 0x0008);
  put_bits(0x1AB, f, 2, 8, 8);
  EXPECT_EQ(f[1], 0xAB00);
  put_bits(0xF, f, 2, 14, 4);  // bits pushed past bit 15 are lost
  EXPECT_EQ(f[1], 0xEB00);
  put_long(0x00020001, f, 3);
  EXPECT_EQ(f[2], 0x0001);
  EXPECT_EQ(f[3], 0x0002);
  put_word(7, f, 3);
  EXPECT_EQ(f[2], 7);
}

TEST(WordAccess, IndexOutsideTheFrameReadsZeroAndWritesNothing) {
  std::array<uint16_t, 2> f{0x1111, 0x2222};
  uint16_t u = 99;
  EXPECT_EQ(get_word(u, f, 3), 0);
  EXPECT_EQ(get_word(u, f, 0), 0);
  uint32_t l = 0;
  EXPECT_EQ(get_long(l, f, 2), 0x2222u);  // high word lies past the frame
  put_long(0xFFFFFFFF, f, 2);
  put_word(5, f, 9);
  EXPECT_EQ(f[0], 0x1111);
  EXPECT_EQ(f[1], 0xFFFF);

  // Bit numbers past bit 15 name no bit: nothing read, nothing set (not bit b mod 16).
  for (int b : {16, 17, -1}) {
    EXPECT_EQ(get_bit(u, f, 1, b), 0) << b;
    put_bit(1, f, 1, b);
    EXPECT_EQ(f[0], 0x1111) << b;
  }
}
