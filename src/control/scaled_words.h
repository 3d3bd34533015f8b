// Scaled values to the integer words of a command: truncated towards zero as
// `truncated_int32` does (an answer past the 32-bit range stops at its end), split into words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/truncation.h"

constexpr uint16_t low_word(int32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t high_word(int32_t value) {
  return static_cast<uint16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

// A 16-bit field: the value truncated, its low 16 bits kept (a negative value in two's
// complement).
inline uint16_t truncate_word(double value) { return low_word(truncated_int32(value)); }

// Puts a 32-bit value into two record words, low word first.
template <typename Words>
constexpr void put_record_long(Words& words, size_t index, int32_t value) {
  words[index] = low_word(value);
  words[index + 1] = high_word(value);
}
