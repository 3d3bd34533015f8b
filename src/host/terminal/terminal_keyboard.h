// The keyboard of a real terminal: keys decoded from standard input.
#pragma once

#include <functional>
#include <optional>

#include "host/keyboard.h"
#include "host/terminal/terminal_input.h"

class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalInput& input) : input_(input) {}
  // True when a key is ready, and also once a stop is pending (the key then read is Esc).
  bool key_waiting() override;
  // Waits for a key. Returns Esc once a stop is pending or when the input has ended, so a
  // prompt waiting for an answer ends.
  KeyEvent read_key() override;
  // Called after each wake of a wait for a key (a key, a signal, a second gone by): the
  // program's screen is presented there, so that a window size change during a prompt shows
  // the size notice, and the whole screen again once the window is large enough.
  void on_wait(std::function<void()> waited) { waited_ = std::move(waited); }

 private:
  TerminalInput& input_;
  std::function<void()> waited_;
  std::optional<KeyEvent> held_;
};
