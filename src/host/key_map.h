// The PC keyboard's key map: which scan code, character and shift flags a key produces.
// Used by the terminal key decoder and, by name, by tests ("F1", "S-F1", "C-F1", "M-F1",
// "M-r", "C-s", "Esc", "Enter", "Space", "q", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/key_event.h"

// Scan codes of the PC keyboard that have no printable character.
namespace scan {
constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
constexpr uint8_t F1 = 0x3B, F10 = 0x44, F11 = 0x85, F12 = 0x86;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                  Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
}  // namespace scan

// The key a plain ASCII character is typed with (Shift implied for upper case and shifted
// punctuation). Control characters 1-26 are Ctrl+letter; 8 Backspace, 9 Tab, 13 Enter, 27 Esc.
std::optional<KeyEvent> key_for_char(unsigned char c);

// A letter or punctuation key held with Alt (character 0) or with Ctrl+Alt.
std::optional<KeyEvent> alt_key_for_char(unsigned char c, bool ctrl);

// Function key n (1-12) with the given shift flags (kShiftLeft, kShiftCtrl, kShiftAlt).
KeyEvent function_key(int n, uint16_t shift_flags);

// A key by name, in the style of terminal multiplexers: prefixes "S-" (Shift), "C-" (Ctrl),
// "M-" (Alt) in any order, then "F1".."F12", "Esc", "Enter", "Tab", "BSpace", "Space", "Up",
// "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", or one character.
std::optional<KeyEvent> key_from_name(std::string_view name);

// A readable name of a key event, for the key test mode and failure messages.
std::string key_event_name(const KeyEvent& k);
