// Field readers and writers of KORVANE binary frames. Words are numbered from 1 as in every
// frame (word 6 is the first data word); fields are little-endian, a 32-bit value low word
// first, and the real formats lie in the frame bytes in their own byte order (byte 0 is the low
// byte of the first word). A word outside the frame reads as 0 and is not written.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "binproto/word_access.h"
#include "korvane/korvane_float.h"
#include "korvane/korvane_state.h"

namespace korvane_fields_detail {

// 2^e for the exponents the real formats reach (-168 to 103): a normal double built from its
// bits, so that a mantissa times it is exact, as ldexp of it would be.
inline double power_of_two(int e) {
  return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

}  // namespace korvane_fields_detail

inline uint16_t korvane_word(FrameView frame, int n) { return frame_word(frame, n); }

inline uint32_t korvane_long(FrameView frame, int n) {
  return frame_word(frame, n) | (uint32_t{frame_word(frame, n + 1)} << 16);
}

// Words n, n+1: the exponent is the low byte of word n; the mantissa, its leading 1 added, is
// the high byte of word n and word n+1. The value decode_korvane_float32 gives the bytes.
inline float korvane_float32(FrameView frame, int n) {
  const uint16_t w0 = frame_word(frame, n);
  const uint16_t w1 = frame_word(frame, n + 1);
  if ((w0 | w1) == 0) return 0.0f;
  const uint32_t mantissa = (uint32_t{static_cast<uint16_t>(w1 | 0x8000u)} << 8) | (w0 >> 8);
  const double magnitude =
      static_cast<double>(mantissa) * korvane_fields_detail::power_of_two((w0 & 0xFF) - 152);
  return static_cast<float>((w1 & 0x8000u) ? -magnitude : magnitude);
}

// Words n ... n+2, as decode_korvane_float48 gives their bytes.
inline double korvane_float48(FrameView frame, int n) {
  const uint16_t w0 = frame_word(frame, n);
  const uint16_t w1 = frame_word(frame, n + 1);
  const uint16_t w2 = frame_word(frame, n + 2);
  if ((w0 | w1 | w2) == 0) return 0.0;
  const uint64_t mantissa = (uint64_t{static_cast<uint16_t>(w2 | 0x8000u)} << 24) |
                            (uint64_t{w1} << 8) | (w0 >> 8);
  const double magnitude =
      static_cast<double>(mantissa) * korvane_fields_detail::power_of_two((w0 & 0xFF) - 168);
  return (w2 & 0x8000u) ? -magnitude : magnitude;
}

void put_korvane_float32(double value, FrameSpan frame, int n);
void put_korvane_float48(double value, FrameSpan frame, int n);

// Keeps the first words of a frame for a page painted when seen.
inline void keep_korvane_frame(KorvaneSeenFrame& seen, FrameView frame) {
  seen.size = std::min(frame.size(), seen.words.size());
  // Eight words at a time, each a copy of known length the compiler writes out in place (a
  // frame's hundred-odd bytes cost a library call otherwise), then the words left.
  size_t i = 0;
  for (; i + 8 <= seen.size; i += 8) std::memcpy(&seen.words[i], &frame[i], 8 * sizeof frame[i]);
  for (; i < seen.size; ++i) seen.words[i] = frame[i];
}

// The kept words as the frame's view: a word past the kept ones reads as 0, as it did there.
inline FrameView kept_korvane_frame(const KorvaneSeenFrame& seen) {
  return {seen.words.data(), seen.size};
}
