// What the panels beside the screen keep: whether they are shown (the V key), the trail of
// the last fixes and what was last painted, so that the panels are painted again only when
// something they show has changed.
#pragma once

#include <cstdint>

#include "shown/fix_trail_state.h"

struct SidePanelState {
  bool shown = true;
  bool shown_in_raw_view = false;
  FixTrail trail;
  // What the side area was last painted from.
  int painted_rows = 0;
  int painted_cols = 0;
  bool painted_shown = false;
  bool painted_raw_view = false;
  uint64_t painted_screen_generation = 0;
  uint64_t painted_trail_changes = 0;
  bool painted_once = false;
};
