#include "console/seen_painting.h"

#include <algorithm>
#include <cstdint>

#include "vestor.h"

namespace {

void settle_screen(void* context) { paint_seen_fields(*static_cast<Vestor*>(context)); }

}  // namespace

void seen_painting_detail::add_painter(Vestor& v, SeenPainter painter,
                                       ShellState::SeenPainter& slot) {
  ShellState& s = v.shell;
  if (!s.paint_when_seen || s.seen_painter_count == ShellState::kSeenPainterLimit) {
    painter(v);  // off, or no room left: painted at once (after those pending)
    return;
  }
  slot.painter = painter;
  // The screen stays marked while any painter is pending: a look at it runs them all and
  // empties the table, so only the first painter to join marks it.
  if (s.seen_painter_count++ == 0) {
    v.host.screen.set_settler(settle_screen, &v);
    v.host.screen.mark_unsettled();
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
