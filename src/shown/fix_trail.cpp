#include "shown/fix_trail.h"

#include <cmath>

void note_trail_fix(FixTrail& trail, double latitude, double longitude, long position) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
  trail.fixes[static_cast<size_t>(trail.next)] = TrailFix{latitude, longitude, position};
  trail.next = (trail.next + 1) % kFixTrailLength;
  if (trail.count < kFixTrailLength) ++trail.count;
  ++trail.changes;
}

void drop_trail_after(FixTrail& trail, long position) {
  while (trail.count > 0) {
    int newest = (trail.next + kFixTrailLength - 1) % kFixTrailLength;
    if (trail.fixes[static_cast<size_t>(newest)].position <= position) break;
    trail.next = newest;
    --trail.count;
    ++trail.changes;
  }
}

const TrailFix& trail_fix(const FixTrail& trail, int k) {
  int slot = (trail.next - trail.count + k + 2 * kFixTrailLength) % kFixTrailLength;
  return trail.fixes[static_cast<size_t>(slot)];
}
