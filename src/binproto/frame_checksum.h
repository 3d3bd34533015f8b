// The binary frame's checksums and its byte form. A checksum is the value that makes the
// 16-bit sum of the covered words plus the checksum 0 modulo 65,536.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr uint16_t kFrameSync = 0x81FF;

uint16_t frame_checksum(std::span<const uint16_t> words);

// A complete frame (sync, number, count, flags, header checksum, data, data checksum) as the
// bytes on the wire, low byte first. Used by builders outside the send path (the simulator,
// tests) that need a frame in one piece.
std::vector<uint8_t> encode_binary_frame(uint16_t number, uint16_t flags,
                                         std::span<const uint16_t> data);
