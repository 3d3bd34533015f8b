// Reading the simulator's frames in tests: fields by frame word number (word 6 is the first
// data word), as the program's layouts name them.
#pragma once

#include <cstdint>
#include <vector>

#include "binproto/frame_checksum.h"
#include "sim/frame_reader.h"

inline uint16_t word(const ReadFrame& f, int w) {
  size_t i = static_cast<size_t>(w - 6);
  return i < f.data.size() ? f.data[i] : 0;
}
inline int16_t sword(const ReadFrame& f, int w) { return static_cast<int16_t>(word(f, w)); }
inline uint32_t uword32(const ReadFrame& f, int w) {
  return static_cast<uint32_t>(word(f, w)) | (static_cast<uint32_t>(word(f, w + 1)) << 16);
}
inline int32_t sword32(const ReadFrame& f, int w) { return static_cast<int32_t>(uword32(f, w)); }

inline std::vector<ReadFrame> frames_numbered(const std::vector<ReadFrame>& all, uint16_t n) {
  std::vector<ReadFrame> out;
  for (const ReadFrame& f : all)
    if (f.number == n) out.push_back(f);
  return out;
}

// A command frame as the program sends it.
inline std::vector<uint8_t> command(uint16_t number, uint16_t flags,
                                    std::vector<uint16_t> data = {}) {
  return encode_binary_frame(number, flags, data);
}
