#include "console/seen_painting.h"

#include <algorithm>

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
  auto begin = s.seen_painters.begin();
  auto end = begin + s.seen_painter_count;
  auto found = std::find(begin, end, painter);
  if (found != end) {
    std::rotate(found, found + 1, end);  // to the end of the order
  } else if (s.seen_painter_count < s.seen_painters.size()) {
    *end = painter;
    ++s.seen_painter_count;
  } else {
    painter(v);  // no room left: painted at once, after those pending
    return;
  }
  v.host.screen.set_settler(settle_screen, &v);
  v.host.screen.mark_unsettled();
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
