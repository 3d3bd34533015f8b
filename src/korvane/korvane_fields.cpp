/*
 * Stores encoded real values in an outgoing frame, two bytes to a word with the first in the low
 * half, so word n starts with the exponent byte.
 */
#include "korvane/korvane_fields.h"

namespace {

template <size_t N>
void put_bytes(const std::array<uint8_t, N>& bytes, FrameSpan frame, int n) {
  // N must be even, since each step also reads byte i + 1.
  for (size_t i = 0; i < N; i += 2)
    put_word(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)), frame,
             n + static_cast<int>(i / 2));
}

}  // namespace

void put_korvane_float32(double value, FrameSpan frame, int n) {
  put_bytes(encode_korvane_float32(value), frame, n);
}

void put_korvane_float48(double value, FrameSpan frame, int n) {
  put_bytes(encode_korvane_float48(value), frame, n);
}
