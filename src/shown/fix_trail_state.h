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
