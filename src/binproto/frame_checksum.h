// The binary frame's checksums and its byte form. A checksum is the value that makes the
// 16-bit sum of the covered words plus the checksum 0 modulo 65,536.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

constexpr uint16_t kFrameSync = 0x81FF;

// Defined here, inline, since every frame received is checked twice: a header's five words then
// fold to a few additions. Summed in 16-bit lanes: the sum modulo 65,536 needs no wider one,
// and the compiler adds eight words per vector instruction.
inline uint16_t frame_checksum(std::span<const uint16_t> words) {
  uint16_t sum = 0;
  for (uint16_t w : words) sum = static_cast<uint16_t>(sum + w);
  return static_cast<uint16_t>(0u - sum);
}

namespace frame_checksum_detail {

// Eight 16-bit words, added lane by lane in one vector instruction.
using WordLanes = uint16_t __attribute__((vector_size(16)));

inline WordLanes eight_words_at(const uint8_t* p) {
  WordLanes lanes;
  std::memcpy(&lanes, p, sizeof lanes);
  return lanes;
}

// The last k lanes of eight (k = 0-7).
constexpr auto kLastLanes = [] {
  std::array<std::array<uint16_t, 8>, 8> masks{};
  for (size_t k = 0; k < 8; ++k)
    for (size_t lane = 8 - k; lane < 8; ++lane) masks[k][lane] = 0xFFFF;
  return masks;
}();

}  // namespace frame_checksum_detail

// The 16-bit sum of `count` words of a frame held in its byte form (little-endian words, on a
// little-endian machine) at `frame`, from word `first` (0-based) on. Only the frame's bytes up
// to the end of those words are read. Eight words go in at a time; the last few, with a frame
// of at least eight words up to their end, as the eight words that end there with those summed
// already masked off, so no word goes in alone and no byte past the frame is touched.
inline uint16_t sum_of_frame_words(const uint8_t* frame, size_t first, size_t count) {
  using namespace frame_checksum_detail;
  const size_t end = 2 * (first + count);
  const uint8_t* p = frame + 2 * first;
  if (end < sizeof(WordLanes)) {
    uint16_t sum = 0;
    for (size_t k = 0; k < count; ++k) {
      uint16_t w;
      std::memcpy(&w, p + 2 * k, sizeof w);
      sum = static_cast<uint16_t>(sum + w);
    }
    return sum;
  }
  WordLanes lanes{};
  size_t k = 0;
  for (; k + 8 <= count; k += 8) lanes += eight_words_at(p + 2 * k);
  WordLanes last_mask;
  std::memcpy(&last_mask, kLastLanes[count - k].data(), sizeof last_mask);
  lanes += eight_words_at(frame + end - sizeof(WordLanes)) & last_mask;
  // The eight lanes folded in halves, twice, then the last two added.
  lanes += __builtin_shufflevector(lanes, lanes, 4, 5, 6, 7, 0, 1, 2, 3);
  lanes += __builtin_shufflevector(lanes, lanes, 2, 3, 0, 1, 2, 3, 0, 1);
  return static_cast<uint16_t>(lanes[0] + lanes[1]);
}

// A complete frame (sync, number, count, flags, header checksum, data, data checksum) as the
// bytes on the wire, low byte first. Used by builders outside the send path (the simulator,
// tests) that need a frame in one piece.
std::vector<uint8_t> encode_binary_frame(uint16_t number, uint16_t flags,
                                         std::span<const uint16_t> data);
