// Adding to and taking from the trail of the last fixes (shown/fix_trail_state.h).
#pragma once

#include "shown/fix_trail_state.h"

// Adds a fix, dropping the oldest once the trail is full. A position that is not finite is
// not kept.
void note_trail_fix(FixTrail& trail, double latitude, double longitude, long position);

// Takes off the newest fixes noted past `position` (a step back to the frame there).
void drop_trail_after(FixTrail& trail, long position);

// The k-th kept fix, 0 the oldest.
const TrailFix& trail_fix(const FixTrail& trail, int k);
