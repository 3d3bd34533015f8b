// Painting when seen. A message arriving many times between two looks at the screen (a fast
// playback, a backlog of live data) needs its fields painted only once, from its latest value:
// its handler does everything else for every frame (decoding, counting, extraction, the state
// other messages read), keeps what its fields show in a snapshot in the program's state, and
// hands a painter to `paint_when_seen`. Pending painters run in the order their latest values
// arrived, before anyone reads or changes the screen (the presenter, a prompt, a key's
// command, any other field written at once), so every screen looked at is the one painting
// at once would have left.
//
// A painter may read only its snapshot and what changes through keys (settings, views, the
// menu): keys are handled after the pending painters have run. Each painting of one painter
// must write the same cells (or more); a field whose cells depend on other messages stays
// painted at once.
#pragma once

#include <cstdint>

#include "vestor.h"

using SeenPainter = void (*)(Vestor& v);

namespace seen_painting_detail {

using PainterSlots = decltype(ShellState::seen_painters);

// The painter's place in the table, or the empty place where it goes: the slot its address
// picks, then the next ones round. The table is never more than half full.
inline ShellState::SeenPainter& slot_of(PainterSlots& slots, SeenPainter painter) {
  auto address = reinterpret_cast<uintptr_t>(painter);
  size_t i = static_cast<size_t>((address >> 4) ^ (address >> 10));
  for (;; ++i) {
    ShellState::SeenPainter& slot = slots[i % slots.size()];
    if (slot.painter == painter || slot.painter == nullptr) return slot;
  }
}

// A painter that is not pending yet joins the table (or, with painting when seen off or the
// table full, paints at once).
void add_painter(Vestor& v, SeenPainter painter, ShellState::SeenPainter& slot);

}  // namespace seen_painting_detail

// Marks `painter` to run when the screen is next looked at (at once when painting when seen
// is off; never in a program whose screen nobody looks at). A painter already pending moves to
// the end of the order. Inline: a message's handler calls it for every frame, and its painter
// is mostly pending already.
inline void paint_when_seen(Vestor& v, SeenPainter painter) {
  ShellState& s = v.shell;
  if (s.screen_never_seen) return;
  ShellState::SeenPainter& slot = seen_painting_detail::slot_of(s.seen_painters, painter);
  if (slot.painter == painter && s.paint_when_seen) {
    slot.order = ++s.seen_painter_order;
    return;
  }
  seen_painting_detail::add_painter(v, painter, slot);
}

// Runs the pending painters now.
void paint_seen_fields(Vestor& v);

// Paints when seen while the painter's fields keep their widths; a value that would widen one
// is painted at once (the caller has painted what was pending before storing that value).
// Inline: a page's handler calls it for every message.
inline void paint_soon(Vestor& v, bool keeps_width, SeenPainter painter) {
  if (v.shell.screen_never_seen) return;
  if (keeps_width) {
    paint_when_seen(v, painter);
  } else {
    paint_seen_fields(v);
    painter(v);
  }
}
