/*
 * Maps word numbers of a frame to typed values and back. Real formats pass through a byte array,
 * which korvane_float encodes or decodes, while integers are built directly from words.
 */
#include "korvane/korvane_fields.h"

namespace {

template <size_t N>
std::array<uint8_t, N> frame_bytes(FrameView frame, int n) {
  std::array<uint8_t, N> bytes{};
  // Each word fills two bytes, so N has to be even.
  for (size_t i = 0; i < N; i += 2) {
    uint16_t w = frame_word(frame, n + static_cast<int>(i / 2));
    bytes[i] = static_cast<uint8_t>(w);
    bytes[i + 1] = static_cast<uint8_t>(w >> 8);
  }
  return bytes;
}

template <size_t N>
void put_bytes(const std::array<uint8_t, N>& bytes, FrameSpan frame, int n) {
  for (size_t i = 0; i < N; i += 2)
    put_word(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)), frame,
             n + static_cast<int>(i / 2));
}

}  // namespace

uint16_t korvane_word(FrameView frame, int n) { return frame_word(frame, n); }

uint32_t korvane_long(FrameView frame, int n) {
  // The high word is widened before the shift: 0x5678 at n and 0x1234 at n + 1 give 0x12345678.
  return frame_word(frame, n) | (uint32_t{frame_word(frame, n + 1)} << 16);
}

float korvane_float32(FrameView frame, int n) {
  return decode_korvane_float32(frame_bytes<4>(frame, n));
}

double korvane_float48(FrameView frame, int n) {
  return decode_korvane_float48(frame_bytes<6>(frame, n));
}

void put_korvane_float32(double value, FrameSpan frame, int n) {
  put_bytes(encode_korvane_float32(value), frame, n);
}

void put_korvane_float48(double value, FrameSpan frame, int n) {
  put_bytes(encode_korvane_float48(value), frame, n);
}
