// The command keys as the manual lists them, made from the key map and the menu pages so the
// manual always says what the program does: one entry per row of the key map, grouped by
// menu page, written in the roff man macros.
#pragma once

#include <string>
#include <vector>

#include "shell/command_keys.h"

// One documented key: its name as typed ("Alt+R", "Shift+F3", ","), the menu text of a
// function key (empty for the others) and what it does.
struct KeyReference {
  std::string name;
  std::string menu_text;
  std::string what;
};

// The name of the key (or keys) a key map row answers to.
std::string key_row_name(const KeyCommand& row);

// The documented keys in key map order; rows that do nothing at all are left out (they are
// listed by `ignored_key_names`).
std::vector<KeyReference> key_reference();

// The keys that are ignored without a message, in key map order.
std::vector<std::string> ignored_key_names();

// The COMMAND KEYS section's body in the man macros: letter keys, then the four menu pages.
std::string key_reference_roff();
