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

// A letter or punctuation key held with Alt (character 0) or with Ctrl+Alt. The digit row's
// keys and "-", "=" have their own Alt scan codes (0x78-0x83), as on the PC keyboard.
std::optional<KeyEvent> alt_key_for_char(unsigned char c, bool ctrl);

// Ctrl+letter for a letter a-z (either case): the letter's scan code with its control
// character, also for H, I and M, which are not Backspace, Tab and Enter here.
std::optional<KeyEvent> ctrl_letter(unsigned char letter);

// A key without a printable character (Esc, Backspace, Tab, Enter, Space and the cursor and
// editing keys of scan::) with the given shift flags, as the enhanced PC keyboard reports
// it: Ctrl or Alt with a cursor or editing key has its own scan code (Ctrl+Up 0x8D, Alt+Up
// 0x98, ...), Shift+Tab is 0x0F00, Ctrl+Enter 0x1C0A, and Alt clears the character.
KeyEvent special_key(uint8_t scan_code, uint16_t shift_flags);

// The scan code of function key n (1-12) with the given shift flags (kShiftLeft, kShiftCtrl,
// kShiftAlt); Alt wins over Ctrl, Ctrl over Shift. 0 for any other n.
constexpr uint8_t function_key_scan(int n, uint16_t shift_flags) {
  bool alt = (shift_flags & kShiftAlt) != 0;
  bool ctrl = (shift_flags & kShiftCtrl) != 0;
  bool shift = (shift_flags & (kShiftLeft | kShiftRight)) != 0;
  if (n >= 1 && n <= 10) {
    int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return static_cast<uint8_t>(base + n - 1);
  }
  if (n == 11) return alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
  if (n == 12) return alt ? 0x8C : ctrl ? 0x8A : shift ? 0x88 : 0x86;
  return 0;
}

// Function key n (1-12) with the given shift flags.
KeyEvent function_key(int n, uint16_t shift_flags);

// A key by name, in the style of terminal multiplexers: prefixes "S-" (Shift), "C-" (Ctrl),
// "M-" (Alt) in any order, then "F1".."F12", "Esc", "Enter", "Tab", "BSpace", "Space", "Up",
// "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", or one character.
std::optional<KeyEvent> key_from_name(std::string_view name);

// The name of the key that sends a scan code, as the manual and the menus write it: "Q",
// ",", "Space", "Esc", "PgUp", "F1", "Shift+F1", "Ctrl+F11", "Alt+F2"; the hexadecimal code
// ("0x12") for a scan code this keyboard has no name for.
std::string scan_code_name(uint8_t scan_code);

// A readable name of a key event, for the key test mode and failure messages.
std::string key_event_name(const KeyEvent& k);
