#include "console/seen_painting.h"

#include "vestor.h"

namespace {

void settle_screen(void* context) { paint_seen_fields(*static_cast<Vestor*>(context)); }

}  // namespace

void paint_when_seen(Vestor& v, SeenPainter painter) {
  ShellState& s = v.shell;
  if (!s.paint_when_seen) {
    painter(v);
    return;
  }
  auto& pending = s.seen_painters;
  size_t count = s.seen_painter_count;
  // A steady stream marks the same painter again and again: it is already last.
  if (count != 0 && pending[count - 1] == painter) return;
  // The latest painters are the likeliest: looked for from the end, the found one moves to
  // the end and those after it move up one.
  size_t i = count;
  while (i != 0 && pending[i - 1] != painter) --i;
  if (i != 0) {
    for (size_t k = i - 1; k + 1 < count; ++k) pending[k] = pending[k + 1];
    pending[count - 1] = painter;
    return;
  }
  if (count == pending.size()) {
    painter(v);  // no room left: painted at once, after those pending
    return;
  }
  pending[count] = painter;
  s.seen_painter_count = static_cast<uint8_t>(count + 1);
  // The screen stays marked while any painter is pending: a look at it runs them all and
  // empties the list, so only the first painter to join marks it.
  if (count == 0) {
    v.host.screen.set_settler(settle_screen, &v);
    v.host.screen.mark_unsettled();
  }
}

void paint_seen_fields(Vestor& v) {
  ShellState& s = v.shell;
  v.host.screen.settle();  // clears the mark, and runs this again when it was set
  if (s.seen_painter_count == 0) return;
  auto pending = s.seen_painters;
  size_t count = s.seen_painter_count;
  s.seen_painter_count = 0;
  for (size_t i = 0; i < count; ++i) pending[i](v);
}
