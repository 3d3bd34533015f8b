#include "shell/keyboard_input.h"

#include "vestor.h"

KeyEvent read_key(Vestor& v, bool flush) {
  if (flush) flush_keyboard(v);
  return v.host.keyboard.read_key();
}

void flush_keyboard(Vestor& v) {
  while (v.host.keyboard.key_waiting()) v.host.keyboard.read_key();
}
