/*
 * Lays the frame out as words first, so that each checksum covers whole words, and only then
 * splits them into bytes.
 */
#include "binproto/frame_checksum.h"

std::vector<uint8_t> encode_binary_frame(uint16_t number, uint16_t flags,
                                         std::span<const uint16_t> data) {
  std::vector<uint16_t> words{kFrameSync, number, static_cast<uint16_t>(data.size()), flags};
  words.push_back(frame_checksum(words));
  // Without data there is no data checksum either: 10 bytes in all, against 18 for 3 data words.
  if (!data.empty()) {
    words.insert(words.end(), data.begin(), data.end());
    words.push_back(frame_checksum(data));
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(words.size() * 2);
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}
