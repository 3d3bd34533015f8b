// Where each complete frame or sentence ended in the capture file, kept so that a playback can
// step back to the frames it has shown.
#pragma once

#include <array>
#include <cstdint>

constexpr int kFramePositionCount = 1024;

struct FramePositionTable {
  // Byte offsets from the start of the capture file; 0 marks an entry never noted. 64-bit so
  // that positions past 2 GB return to the right place.
  std::array<int64_t, kFramePositionCount> positions{};
  // Next entry to write; wraps to 0 after the last one.
  uint16_t next = 0;
};
