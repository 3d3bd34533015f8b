// The key test mode (vestor --keytest): takes the terminal over and shows one line for every
// key decoded, "key word=0x3B00 scan=0x3B char=0x00 shift=0x00", until Esc is pressed twice
// in a row (or a stop is requested). For checking a terminal's keys by hand and in tests.
#pragma once

#include <string>

#include "host/key_event.h"

class TerminalInput;

// The line shown for a key.
std::string key_test_line(const KeyEvent& k);

// Runs the mode on the real terminal; returns the exit status (0, or 1 when the terminal
// cannot be taken over).
int run_key_test(TerminalInput& input);
