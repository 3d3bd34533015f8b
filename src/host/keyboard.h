// Where keys come from: the terminal decoder in the program, a scripted queue in tests.
#pragma once

#include "host/key_event.h"

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key can be read without waiting.
  virtual bool key_waiting() = 0;
  // Waits for the next key. A source that can never deliver one again (end of input, or a
  // test whose queue is empty) returns Esc so that every prompt ends.
  virtual KeyEvent read_key() = 0;
};
