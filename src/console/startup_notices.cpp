#include "console/startup_notices.h"

#include "console/prompt_line.h"
#include "console/timing.h"
#include "vestor.h"

namespace {

void show_notice(Vestor& v, const std::string& text) {
  TextScreen& s = v.host.screen;
  const int row = s.row();
  const int col = s.col();
  show_line_message(v, kSecondPromptRow, text);
  s.set_position(row, col);
  ShellState& sh = v.shell;
  // The row as it shows the notice (cut, its bells rung, control bytes blank).
  sh.startup_notice_shown = s.text_at(kSecondPromptRow, 1, kPromptLastColumn);
  sh.startup_notice_since = wall_clock_seconds(v);
}

}  // namespace

void post_startup_notice(Vestor& v, const std::string& text) {
  if (text.empty()) return;
  if (startup_notice_showing(v))
    v.shell.startup_notices.push_back(text);
  else
    show_notice(v, text);
}

void step_startup_notices(Vestor& v) {
  ShellState& sh = v.shell;
  if (!startup_notice_showing(v)) return;
  if (!v.host.keyboard.key_waiting() &&
      wall_clock_seconds(v) - sh.startup_notice_since < kStartupNoticeSeconds)
    return;
  if (!sh.startup_notices.empty()) {
    std::string next = std::move(sh.startup_notices.front());
    sh.startup_notices.pop_front();
    show_notice(v, next);
    return;
  }
  // Cleared only while it is still the notice showing: a message written over it since stays.
  TextScreen& s = v.host.screen;
  if (s.text_at(kSecondPromptRow, 1, kPromptLastColumn) == sh.startup_notice_shown) {
    const int row = s.row();
    const int col = s.col();
    clear_second_prompt_line(v);
    s.set_position(row, col);
  }
  sh.startup_notice_shown.clear();
}

bool startup_notice_showing(const Vestor& v) { return !v.shell.startup_notice_shown.empty(); }
