// The last fixes of any protocol, for the fix scatter beside the screen: latitude and
// longitude with the capture-file position they were decoded at, so that a step back in
// playback takes off the fixes after the frame it returns to.
#pragma once

#include <array>
#include <cstdint>

constexpr int kFixTrailLength = 300;

struct TrailFix {
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  long position = -1;    // capture-file position when noted; -1 without a capture file
};

struct FixTrail {
  std::array<TrailFix, kFixTrailLength> fixes{};
  int next = 0;   // slot of the next fix
  int count = 0;  // fixes kept, at most kFixTrailLength
  uint64_t changes = 0;  // grows with every fix added or taken off
};

// Adds a fix, dropping the oldest once the trail is full. A position that is not finite is
// not kept.
void note_trail_fix(FixTrail& trail, double latitude, double longitude, long position);

// Takes off the newest fixes noted past `position` (a step back to the frame there).
void drop_trail_after(FixTrail& trail, long position);

// The k-th kept fix, 0 the oldest.
const TrailFix& trail_fix(const FixTrail& trail, int k);
