// Scaled values to the integer words of a command: truncated towards zero, and an answer past
// the 32-bit range (or not a number) stops at the range's end instead of converting to an
// undefined value.
#pragma once

#include <cstdint>

constexpr int32_t truncate_int32(double value) {
  if (value != value) return 0;
  if (!(value > static_cast<double>(INT32_MIN))) return INT32_MIN;
  if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

constexpr uint16_t low_word(int32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t high_word(int32_t value) {
  return static_cast<uint16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

// A 16-bit field: the value truncated, its low 16 bits kept (a negative value in two's
// complement).
constexpr uint16_t truncate_word(double value) { return low_word(truncate_int32(value)); }

// Puts a 32-bit value into two record words, low word first.
template <typename Words>
constexpr void put_record_long(Words& words, size_t index, int32_t value) {
  words[index] = low_word(value);
  words[index + 1] = high_word(value);
}
