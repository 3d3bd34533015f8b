// Frame accessors: a frame is an array of 16-bit words numbered from 1 (word 1 is the sync
// word, word 6 the first data word). Getters copy a field out of the frame and return it;
// setters store whole words or OR bits in. A word index outside the array reads as 0 and
// is not written, so no layout can reach past the buffer.
//
// They are defined here, inline, because every decoder calls them for every field of every
// frame: a call into another file for each would cost more than the field itself.
#pragma once

#include <cstdint>
#include <span>

using FrameView = std::span<const uint16_t>;
using FrameSpan = std::span<uint16_t>;

namespace word_access_detail {

inline bool inside(size_t size, int i) { return i >= 1 && static_cast<size_t>(i) <= size; }

// A bit number outside 0-15 names no bit of a 16-bit word: it reads as 0 and sets nothing,
// as a bit field shifted that far would.
inline bool is_bit(int b) { return b >= 0 && b < 16; }

inline uint16_t width_mask(int width) {
  if (width <= 0) return 0;
  if (width >= 16) return 0xFFFF;
  return static_cast<uint16_t>(0xFFFFu >> (16 - width));
}

}  // namespace word_access_detail

// The word at 1-based index i, or 0 outside the frame.
inline uint16_t frame_word(FrameView frame, int i) {
  return word_access_detail::inside(frame.size(), i) ? frame[static_cast<size_t>(i - 1)] : 0;
}

inline uint16_t get_bit(uint16_t& dest, FrameView frame, int i, int b) {
  dest = static_cast<uint16_t>(word_access_detail::is_bit(b) ? (frame_word(frame, i) >> b) & 1u
                                                             : 0u);
  return dest;
}

inline uint16_t get_bits(uint16_t& dest, FrameView frame, int i, int shift, int width) {
  unsigned word = frame_word(frame, i);
  dest = static_cast<uint16_t>((shift >= 16 || shift < 0 ? 0u : word >> shift) &
                               word_access_detail::width_mask(width));
  return dest;
}

inline uint8_t get_byte(uint8_t& dest, FrameView frame, int i, int k) {
  dest = static_cast<uint8_t>((frame_word(frame, i) >> (k == 1 ? 8 : 0)) & 0xFFu);
  return dest;
}

inline uint16_t get_word(uint16_t& dest, FrameView frame, int i) {
  dest = frame_word(frame, i);
  return dest;
}

inline int16_t get_word(int16_t& dest, FrameView frame, int i) {
  dest = static_cast<int16_t>(frame_word(frame, i));
  return dest;
}

inline uint32_t get_long(uint32_t& dest, FrameView frame, int i) {
  // The high word shifted in: in a view of fixed length the two loads become one.
  dest = static_cast<uint32_t>(frame_word(frame, i)) |
         (static_cast<uint32_t>(frame_word(frame, i + 1)) << 16);
  return dest;
}

inline int32_t get_long(int32_t& dest, FrameView frame, int i) {
  uint32_t u = 0;
  get_long(u, frame, i);
  dest = static_cast<int32_t>(u);
  return dest;
}

inline void get_triple(uint16_t (&dest)[3], FrameView frame, int i) {
  for (int k = 0; k < 3; ++k) dest[k] = frame_word(frame, i + k);
}

inline void put_bit(uint16_t v, FrameSpan frame, int i, int b) {
  if (!word_access_detail::inside(frame.size(), i) || !word_access_detail::is_bit(b)) return;
  frame[static_cast<size_t>(i - 1)] |= static_cast<uint16_t>((v & 1u) << b);
}

inline void put_bits(uint16_t v, FrameSpan frame, int i, int shift, int width) {
  if (!word_access_detail::inside(frame.size(), i) || shift < 0 || shift >= 16) return;
  frame[static_cast<size_t>(i - 1)] |=
      static_cast<uint16_t>((v & word_access_detail::width_mask(width)) << shift);
}

inline void put_word(uint16_t v, FrameSpan frame, int i) {
  if (word_access_detail::inside(frame.size(), i)) frame[static_cast<size_t>(i - 1)] = v;
}

inline void put_long(uint32_t v, FrameSpan frame, int i) {
  put_word(static_cast<uint16_t>(v & 0xFFFFu), frame, i);
  put_word(static_cast<uint16_t>(v >> 16), frame, i + 1);
}

// Calls read(view) with a view of the frame's first `Words` words, of fixed length, when the
// frame holds that many, so that the accessors' bounds checks fold away for a decoder read for
// every message; otherwise with the frame as it is (its missing words read as 0).
template <size_t Words, typename Read>
void read_through_fixed_view(FrameView frame, Read read) {
  if (frame.size() >= Words)
    read(frame.first<Words>());
  else
    read(frame);
}
