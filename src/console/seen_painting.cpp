#include "console/seen_painting.h"

#include <algorithm>
#include <cstdint>

#include "vestor.h"

namespace {

using PainterSlots = decltype(ShellState::seen_painters);

void settle_screen(void* context) { paint_seen_fields(*static_cast<Vestor*>(context)); }

// The painter's place in the table, or the empty place where it goes: the slot its address
// picks, then the next ones round. The table is never more than half full.
ShellState::SeenPainter& slot_of(PainterSlots& slots, SeenPainter painter) {
  auto address = reinterpret_cast<uintptr_t>(painter);
  size_t i = static_cast<size_t>((address >> 4) ^ (address >> 10));
  for (;; ++i) {
    ShellState::SeenPainter& slot = slots[i % slots.size()];
    if (slot.painter == painter || slot.painter == nullptr) return slot;
  }
}

}  // namespace

void paint_when_seen(Vestor& v, SeenPainter painter) {
  ShellState& s = v.shell;
  if (!s.paint_when_seen) {
    painter(v);
    return;
  }
  // A painter already pending only takes the latest place in the order.
  ShellState::SeenPainter& slot = slot_of(s.seen_painters, painter);
  if (slot.painter == nullptr) {
    if (s.seen_painter_count == ShellState::kSeenPainterLimit) {
      painter(v);  // no room left: painted at once, after those pending
      return;
    }
    slot.painter = painter;
    // The screen stays marked while any painter is pending: a look at it runs them all and
    // empties the table, so only the first painter to join marks it.
    if (s.seen_painter_count++ == 0) {
      v.host.screen.set_settler(settle_screen, &v);
      v.host.screen.mark_unsettled();
    }
  }
  slot.order = ++s.seen_painter_order;
}

void paint_seen_fields(Vestor& v) {
  ShellState& s = v.shell;
  v.host.screen.settle();  // clears the mark, and runs this again when it was set
  if (s.seen_painter_count == 0) return;
  std::array<ShellState::SeenPainter, ShellState::kSeenPainterLimit> pending;
  size_t count = 0;
  for (ShellState::SeenPainter& slot : s.seen_painters) {
    if (slot.painter != nullptr) pending[count++] = slot;
    slot = {};
  }
  s.seen_painter_count = 0;
  std::sort(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(count),
            [](const auto& a, const auto& b) { return a.order < b.order; });
  for (size_t i = 0; i < count; ++i) pending[i].painter(v);
}
