#include "shell/keyboard_input.h"

#include "shell/capture_position.h"
#include "vestor.h"

KeyEvent read_key(Vestor& v, bool flush) {
  if (flush) flush_keyboard(v);
  // A prompt waits here for the operator: show the screen as it stands before waiting.
  if (!v.host.keyboard.key_waiting()) present_screen(v);
  return v.host.keyboard.read_key();
}

void flush_keyboard(Vestor& v) {
  while (v.host.keyboard.key_waiting()) v.host.keyboard.read_key();
}
