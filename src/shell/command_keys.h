// The command dispatcher: every command is one key, chosen by its scan code and by whether
// Ctrl and Alt are held.
#pragma once

#include <cstdint>
#include <span>

#include "host/key_event.h"

struct Vestor;

// Which modifiers a key map row asks for. Rows of one scan code are tried in order; `Any`
// takes whatever the earlier rows did not.
enum class Held : uint8_t { Any, Alt, NoAlt, CtrlAlt, CtrlOnly, AltOnly, Neither };

using KeyAction = void (*)(Vestor&, const KeyEvent&);

struct KeyCommand {
  uint8_t scan;
  Held held;
  KeyAction action;  // nullptr: the key is ignored without a message
};

// Carries out the command of one key; keys outside the map show "UNIDENTIFIED COMMAND! %3d".
void dispatch_key(Vestor& v, const KeyEvent& key);

// The row of the key map that a key selects, or nullptr when the key is not in the map.
const KeyCommand* find_key_command(const KeyEvent& key);

// Every row of the key map, in the order they are tried; the manual's key list is made from it.
std::span<const KeyCommand> key_map();
