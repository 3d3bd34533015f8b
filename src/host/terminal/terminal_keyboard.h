// The keyboard of a real terminal: keys decoded from standard input.
#pragma once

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

 private:
  TerminalInput& input_;
  std::optional<KeyEvent> held_;
};
