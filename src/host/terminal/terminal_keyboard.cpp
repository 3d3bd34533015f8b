/*
 * Hands decoded keys to prompts, holding a key seen by key_waiting for the next read_key.
 */
#include "host/terminal/terminal_keyboard.h"

#include "host/key_map.h"

bool TerminalKeyboard::key_waiting() {
  if (!held_) held_ = input_.poll_key();
  return held_.has_value() || input_.stop_requested();
}

KeyEvent TerminalKeyboard::read_key() {
  for (;;) {
    if (input_.stop_requested()) {
      held_.reset();
      return special_key(scan::Esc, 0);
    }
    if (!held_) held_ = input_.poll_key();
    if (held_) {
      KeyEvent k = *held_;
      held_.reset();
      return k;
    }
    // Bytes still pending may yet become a key, such as a lone Esc once its time is up.
    if (input_.at_end() && !input_.decoder().pending()) return special_key(scan::Esc, 0);
    input_.wait(1.0);
    if (waited_) waited_();
  }
}
