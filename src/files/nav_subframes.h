// The GPS navigation message words a 1102 carries: two subframe words per channel, and the
// bit fields of a 24-bit subframe word.
#pragma once

#include <array>
#include <cstdint>

#include "binproto/word_access.h"

constexpr int kSubframeChannels = 12;

struct ChannelSubframeWords {
  uint16_t first_index = 0;  // 0-9: 0 TLM, 1 HOW, 2-9 the subframe's words 3-10
  uint16_t satellite = 0;    // PRN
  std::array<uint32_t, 2> words{};  // status in bits 31-30, data bits in 23-0
};

using SubframeWords = std::array<ChannelSubframeWords, kSubframeChannels>;

// From a 1102 frame: channel c's first index at word 25 + 19c, its satellite at 28 + 19c, its
// words at 40-41 + 19c and 42-43 + 19c.
SubframeWords decode_subframe_words(FrameView frame);

// The field at positions from-to of a data word, position 0 being its most significant data
// bit (bit 23).
constexpr uint32_t nav_bits(uint32_t word, int from, int to) {
  const int width = to - from + 1;
  return (word >> (23 - to)) & ((1u << width) - 1u);
}
