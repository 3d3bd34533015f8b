/*
 * Runs an interactive loop that draws a text screen, waits for a key and writes a line describing
 * it. The presenter and the keyboard share one TerminalInput, so a stop request seen by either
 * ends the loop.
 */
#include "host/terminal/key_test.h"

#include <cstdio>

#include "host/key_map.h"
#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_keyboard.h"
#include "host/terminal/terminal_presenter.h"
#include "host/text_screen.h"

std::string key_test_line(const KeyEvent& k) {
  // The prefix for 0x3B00 takes 16 characters and a terminating null.
  char word[24];
  std::snprintf(word, sizeof word, "key word=0x%04X ", k.key_word);
  return word + key_event_name(k);
}

int run_key_test(TerminalInput& input) {
  TerminalPresenter presenter(input);
  TerminalKeyboard keyboard(input);
  TextScreen screen;
  screen.set_cursor_shape(kCursorHidden);
  screen.write("VESTOR KEY TEST: press keys to see their codes; Esc twice ends.\r\n");
  presenter.begin();
  if (!presenter.usable()) return 1;

  bool last_was_esc = false;
  while (!presenter.stop_requested()) {
    presenter.present(screen);
    if (!keyboard.key_waiting()) {
      presenter.wait_for_input(1.0);
      continue;
    }
    KeyEvent k = keyboard.read_key();
    // read_key() returns a made-up Esc on a stop, which must not be listed as a key.
    if (presenter.stop_requested()) break;
    screen.write(key_test_line(k));
    screen.write("\r\n");
    const bool esc = k.scan_code == scan::Esc && (k.shift_flags & kShiftAlt) == 0;
    if (esc && last_was_esc) break;
    last_was_esc = esc;
  }
  // Shows the line of the closing Esc, which the loop left undrawn.
  presenter.present(screen);
  presenter.end();
  return 0;
}
