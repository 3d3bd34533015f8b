// The two KORVANE real formats, both ways, with the bytes of each case written out here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "korvane/korvane_fields.h"
#include "korvane/korvane_float.h"

namespace {

// Byte 0 is the exponent. The last byte holds the sign in bit 7 and the top seven fraction bits
// below it, and the bytes between hold the lower fraction bits, lowest first. The value is
// 1.fraction x 2^(exponent - 129), so -0.75 = -1.5 x 2^-1 gives 0x80 and 0xC0.
struct Float32Case {
  const char* what;
  double value;
  KorvaneFloat32 bytes;
};

// The layout is that of the 32-bit form with two more fraction bytes after the exponent, which
// makes 39 fraction bits instead of 23.
struct Float48Case {
  const char* what;
  double value;
  KorvaneFloat48 bytes;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(KorvaneFloat, Encodes32BitFormWithSinglePrecisionRounding) {
  // 0.1 is 1.6 x 2^-4, so its exponent is 0x81 - 4 = 0x7D and its fraction rounds up to end in
  // 0xCD. At the low end 2^-129 would need exponent 0 and fraction 0, which is the pattern of
  // zero, while 1.5 x 2^-129 still fits because its fraction is not zero. Values too large become
  // the largest one with their sign kept.
  const Float32Case cases[] = {
      {"zero", 0.0, {0x00, 0x00, 0x00, 0x00}},
      {"negative zero", -0.0, {0x00, 0x00, 0x00, 0x00}},
      {"one", 1.0, {0x81, 0x00, 0x00, 0x00}},
      {"minus one", -1.0, {0x81, 0x00, 0x00, 0x80}},
      {"one half", 0.5, {0x80, 0x00, 0x00, 0x00}},
      {"two", 2.0, {0x82, 0x00, 0x00, 0x00}},
      {"three", 3.0, {0x82, 0x00, 0x00, 0x40}},
      {"minus three quarters", -0.75, {0x80, 0x00, 0x00, 0xC0}},
      {"one tenth", 0.1, {0x7D, 0xCD, 0xCC, 0x4C}},
      {"-123.456", -123.456, {0x87, 0x79, 0xE9, 0xF6}},
      {"rounded up to the last fraction bit", 1.0 + 0.75 * 0x1p-23, {0x81, 0x01, 0x00, 0x00}},
      {"rounded down", 1.0 + 0.25 * 0x1p-23, {0x81, 0x00, 0x00, 0x00}},
      {"largest exponent", 0x1p126, {0xFF, 0x00, 0x00, 0x00}},
      {"largest value", (1.0 - 0x1p-24) * 0x1p127, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"smallest exponent", 0x1p-128, {0x01, 0x00, 0x00, 0x00}},
      {"exponent 0 with a fraction", 0.75 * 0x1p-128, {0x00, 0x00, 0x00, 0x40}},
      {"too large saturates", 0x1p127, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"too large negative saturates", -1e300, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"infinity saturates", kInf, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"too small is zero", 0x1p-129, {0x00, 0x00, 0x00, 0x00}},
      {"far too small is zero", -1e-300, {0x00, 0x00, 0x00, 0x00}},
      {"not a number is zero", kNan, {0x00, 0x00, 0x00, 0x00}},
  };
  for (const Float32Case& c : cases) EXPECT_EQ(encode_korvane_float32(c.value), c.bytes) << c.what;
}

TEST(KorvaneFloat, Encodes48BitFormByDroppingTheLowBits) {
  // Here 0.1 ends in 0xCC where the 32-bit form has 0xCD, because the bits past the 39th are cut
  // off. In the same way 1 + 1.75 x 2^-39 keeps one unit of the last bit and loses the other 0.75.
  const Float48Case cases[] = {
      {"zero", 0.0, {0, 0, 0, 0, 0, 0}},
      {"one", 1.0, {0x81, 0, 0, 0, 0, 0}},
      {"minus one", -1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {"three", 3.0, {0x82, 0, 0, 0, 0, 0x40}},
      {"minus three quarters", -0.75, {0x80, 0, 0, 0, 0, 0xC0}},
      {"one tenth", 0.1, {0x7D, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"a latitude in radians", 0.8988, {0x80, 0xA5, 0xBD, 0xC1, 0x17, 0x66}},
      {"kept below single precision", 1.0 + 0.75 * 0x1p-23, {0x81, 0x00, 0xC0, 0x00, 0, 0}},
      {"truncated, not rounded", 1.0 + 1.75 * 0x1p-39, {0x81, 0x01, 0, 0, 0, 0}},
      {"largest exponent", -0x1p126, {0xFF, 0, 0, 0, 0, 0x80}},
      {"smallest exponent", 0x1p-128, {0x01, 0, 0, 0, 0, 0}},
      {"too large saturates", 0x1p127, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"infinity saturates", -kInf, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"too small is zero", 0x1p-130, {0, 0, 0, 0, 0, 0}},
      {"not a number is zero", kNan, {0, 0, 0, 0, 0, 0}},
  };
  for (const Float48Case& c : cases) EXPECT_EQ(encode_korvane_float48(c.value), c.bytes) << c.what;
}

TEST(KorvaneFloat, DecodesWhatTheReceiverSends) {
  EXPECT_EQ(decode_korvane_float32({0x81, 0x00, 0x00, 0x80}), -1.0f);
  // The float nearest to 0.1 comes back exactly, since both formats have 23 fraction bits.
  EXPECT_EQ(decode_korvane_float32({0x7D, 0xCD, 0xCC, 0x4C}), 0.1f);
  EXPECT_EQ(decode_korvane_float32({0x00, 0x00, 0x00, 0x00}), 0.0f);
  // Not all zero: the exponent 0 still has its leading fraction bit.
  EXPECT_EQ(decode_korvane_float32({0x00, 0x00, 0x00, 0x80}), -0x1p-129f);
  EXPECT_EQ(decode_korvane_float32({0xFF, 0xFF, 0xFF, 0x7F}), static_cast<float>((1.0 - 0x1p-24) * 0x1p127));
  EXPECT_EQ(decode_korvane_float48({0x82, 0, 0, 0, 0, 0x40}), 3.0);
  // The expected value is the truncated 0.1, not the double 0.1. With the implied leading 1 the
  // 40-bit mantissa is 0xCCCCCCCCCC, and its scale is 2^(0x7D - 129 - 39) = 2^-43.
  EXPECT_EQ(decode_korvane_float48({0x7D, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}), 0xCCCCCCCCCCp-43);
  EXPECT_EQ(decode_korvane_float48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -(1.0 - 0x1p-40) * 0x1p127);
  EXPECT_EQ(decode_korvane_float48({0, 0, 0, 0, 0, 0}), 0.0);
}

TEST(KorvaneFloat, ValuesComeBackThroughAFrame) {
  const double values[] = {0.0, 1.0, -1.0, 0.5, 1024.0, -0.001, 6378137.0, 0.8988, -2.1,
                           3.14159265358979, 1e-30, -1e30, 0x1p-128, 0x1p126};
  for (double x : values) {
    // Field numbers count words from 1. The 32-bit field takes words 6 and 7 and the 48-bit field
    // words 8 to 10, so the two do not overlap.
    uint16_t frame[12] = {};
    put_korvane_float32(x, frame, 6);
    put_korvane_float48(x, frame, 8);
    // The 32-bit form must give exactly the nearest float. The 48-bit form is cut off, so it may
    // differ by up to one unit of its 39th fraction bit, hence the relative tolerance of 2^-39.
    EXPECT_EQ(korvane_float32(frame, 6), static_cast<float>(x)) << x;
    EXPECT_NEAR(korvane_float48(frame, 8), x, std::fabs(x) * 0x1p-39) << x;
  }
  // Byte 0 of a field is the low byte of its first word.
  uint16_t frame[8] = {};
  put_korvane_float32(-123.456, frame, 6);
  // The bytes 87 79 E9 F6 become the words 0x7987 and 0xF6E9, and word 6 is frame[5].
  EXPECT_EQ(frame[5], 0x7987);
  EXPECT_EQ(frame[6], 0xF6E9);
  // A field reaching past the frame reads its missing words as 0 and writes none of them.
  EXPECT_EQ(korvane_float32(FrameView(frame, 5), 6), 0.0f);
  // The span ends after word 7, so the field's third word falls outside. For -1.0 that word would
  // be 0x8000, and a write past the end would show in frame[7].
  put_korvane_float48(-1.0, FrameSpan(frame, 7), 6);
  EXPECT_EQ(frame[5], 0x0081);
  EXPECT_EQ(frame[7], 0);
}

}  // namespace

// The frame's field readers give what the byte decoders give for the same bytes, at every
// exponent and for every sign, the zero and the fields cut by the frame's end included.
TEST(KorvaneFloat, FieldReadersReadWhatTheDecodersRead) {
  for (int e = 0; e <= 255; ++e) {
    // The top bytes cover both signs with empty, partial and full fraction bits.
    for (int t : {0x00, 0x01, 0x40, 0x7F, 0x80, 0xC5, 0xFF}) {
      const auto top = static_cast<uint8_t>(t);
      // The middle bytes are not zero, so none of these fields is the all-zero pattern. That one
      // is checked after the loop.
      const KorvaneFloat32 b32{static_cast<uint8_t>(e), 0x5A, 0xA5, top};
      const KorvaneFloat48 b48{static_cast<uint8_t>(e), 0x01, 0x5A, 0xA5, 0xF0, top};
      // The two leading words push the 48-bit field to word 3 and the 32-bit field to word 6.
      const uint16_t words[] = {0, 0, static_cast<uint16_t>(b48[0] | (b48[1] << 8)),
                                static_cast<uint16_t>(b48[2] | (b48[3] << 8)),
                                static_cast<uint16_t>(b48[4] | (b48[5] << 8)),
                                static_cast<uint16_t>(b32[0] | (b32[1] << 8)),
                                static_cast<uint16_t>(b32[2] | (b32[3] << 8))};
      const FrameView frame(words);
      // Comparing bit patterns is stricter than comparing values: 0.0 and -0.0 are equal as
      // numbers but differ here.
      EXPECT_EQ(std::bit_cast<uint64_t>(korvane_float48(frame, 3)),
                std::bit_cast<uint64_t>(decode_korvane_float48(b48)))
          << e << " " << int{top};
      EXPECT_EQ(std::bit_cast<uint32_t>(korvane_float32(frame, 6)),
                std::bit_cast<uint32_t>(decode_korvane_float32(b32)))
          << e << " " << int{top};
    }
  }
  const uint16_t zeros[] = {0, 0, 0};
  EXPECT_EQ(korvane_float48(FrameView(zeros), 1), 0.0);
  EXPECT_EQ(korvane_float32(FrameView(zeros), 2), 0.0f);
  // Past the frame's end a word reads as 0: the exponent's word alone is left.
  const uint16_t cut[] = {0x0081};
  // The single word 0x0081 leaves exponent 0x81 and a fraction of zeros, so both readers give 1.0.
  EXPECT_EQ(korvane_float48(FrameView(cut), 1), decode_korvane_float48({0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(korvane_float32(FrameView(cut), 1), decode_korvane_float32({0x81, 0, 0, 0}));
}
