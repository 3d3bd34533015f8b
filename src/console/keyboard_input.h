// Reading the keyboard: one key with its shift flags, and discarding keys typed ahead.
#pragma once

#include "host/key_event.h"

struct Vestor;

// Waits for one key and returns it with the shift flags of the moment; with `flush` set, the
// keys already waiting are discarded first. The main loop reads without flushing.
KeyEvent read_key(Vestor& v, bool flush);
// Reads and discards keys while one is waiting.
void flush_keyboard(Vestor& v);
