// Where each complete frame or sentence ended in the capture file, kept so that a playback can
// step back to the frames it has shown.
#pragma once

#include <array>
#include <cstdint>

constexpr int kFramePositionCount = 1024;

// An entry of the table that was never noted.
constexpr int64_t kPositionNotNoted = -1;

struct FramePositionTable {
  FramePositionTable() { positions.fill(kPositionNotNoted); }
  // Byte offsets from the start of the capture file, or kPositionNotNoted. 64-bit so that
  // positions past 2 GB return to the right place.
  std::array<int64_t, kFramePositionCount> positions;
  // Next entry to write; wraps to 0 after the last one.
  uint16_t next = 0;
};

// A table for a file read from its start: the start counts as noted, so that a step back from
// the first frame returns there instead of running on.
inline FramePositionTable positions_from_file_start() {
  FramePositionTable t;
  t.positions[0] = 0;
  t.next = 1;
  return t;
}
