// Building binary frames for tests and giving them to the frame collector byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "binproto/frame_checksum.h"
#include "dispatch/frame_collector.h"
#include "rig/rig.h"

// Hands each byte to the binary frame collector, as the main loop does.
inline void consume_bytes(Rig& rig, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) consume_binary_byte(rig.v, b);
}

// A frame with correct checksums whose first two data words (words 6 and 7) are the time tag.
inline std::vector<uint8_t> tagged_frame(uint16_t number, uint32_t time_tag,
                                         std::vector<uint16_t> more_data = {},
                                         uint16_t flags = 0x0700) {
  std::vector<uint16_t> data{static_cast<uint16_t>(time_tag & 0xFFFF),
                             static_cast<uint16_t>(time_tag >> 16)};
  data.insert(data.end(), more_data.begin(), more_data.end());
  return encode_binary_frame(number, flags, data);
}

// The bytes of a frame as its 16-bit words, low byte first.
inline std::vector<uint16_t> frame_words(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> words;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return words;
}
