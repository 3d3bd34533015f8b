// The binary frame's checksums and its byte form. A checksum is the value that makes the
// 16-bit sum of the covered words plus the checksum 0 modulo 65,536.
#pragma once

#include <cstdint>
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

// A complete frame (sync, number, count, flags, header checksum, data, data checksum) as the
// bytes on the wire, low byte first. Used by builders outside the send path (the simulator,
// tests) that need a frame in one piece.
std::vector<uint8_t> encode_binary_frame(uint16_t number, uint16_t flags,
                                         std::span<const uint16_t> data);
