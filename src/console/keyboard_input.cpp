#include "console/keyboard_input.h"

#include "console/capture_position.h"
#include "vestor.h"

KeyEvent read_key(Vestor& v, bool flush) {
  if (flush) flush_keyboard(v);
  // A prompt waits here for the operator: show the screen as it stands before waiting.
  if (!v.host.keyboard.key_waiting()) present_screen(v);
  return v.host.keyboard.read_key();
}

void flush_keyboard(Vestor& v) {
  // Once the program is asked to stop (a break, SIGTERM, a hang-up), the keyboard reports a
  // key for ever so that every wait ends: that is not type-ahead, and discarding stops there.
  while (!v.host.presenter.stop_requested() && v.host.keyboard.key_waiting())
    v.host.keyboard.read_key();
}
