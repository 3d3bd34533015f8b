/*
 * Translates between characters, key names and the key events of a PC keyboard. Printable keys
 * come from one table searched by character, and the cursor and editing keys from another that
 * holds their Ctrl and Alt scan codes. Parsing a name strips its modifier prefixes first, then
 * hands the rest to the function-key, special-key or character route. The reverse direction
 * searches the same tables by scan code. The tables are constant, so no call depends on an earlier
 * one.
 */
#include "host/key_map.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace {

struct CharKey {
  unsigned char plain;
  unsigned char shifted;
  uint8_t scan;
};

// US layout: the unshifted and shifted character of each printable key and its scan code.
constexpr std::array<CharKey, 47> kCharKeys{{
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
}};

// A linear search over both characters of each key. `shifted` is written only on a match, so
// callers must test the pointer before relying on it.
const CharKey* find_char_key(unsigned char c, bool* shifted) {
  for (const CharKey& k : kCharKeys) {
    if (k.plain == c) {
      *shifted = false;
      return &k;
    }
    if (k.shifted == c) {
      *shifted = true;
      return &k;
    }
  }
  return nullptr;
}

struct NamedKey {
  std::string_view name;
  uint8_t scan;
};

constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"Esc", scan::Esc},     {"Enter", scan::Enter}, {"Tab", scan::Tab},   {"BSpace", scan::Backspace},
    {"Space", scan::Space}, {"Up", scan::Up},       {"Down", scan::Down}, {"Left", scan::Left},
    {"Right", scan::Right}, {"Home", scan::Home},   {"End", scan::End},   {"PgUp", scan::PgUp},
    {"PgDn", scan::PgDn},   {"Ins", scan::Ins},     {"Del", scan::Del},
}};

}  // namespace

std::optional<KeyEvent> key_for_char(unsigned char c) {
  // These come first because 8, 9 and 13 also lie in the Ctrl+letter range below: 8 must give
  // Backspace here, not Ctrl+H.
  switch (c) {
    case 8: return make_key_event(scan::Backspace, 8);
    case 9: return make_key_event(scan::Tab, 9);
    case 13: return make_key_event(scan::Enter, 13);
    case 27: return make_key_event(scan::Esc, 27);
    case ' ': return make_key_event(scan::Space, ' ');
    default: break;
  }
  if (c >= 1 && c <= 26) {
    bool shifted = false;
    // The character counts from 'a': 3 gives 'a' + 2 = 'c', scan code 0x2E, so the key word is
    // 0x2E03. The pointer needs no test, as the table holds all 26 letters.
    const CharKey* k = find_char_key(static_cast<unsigned char>('a' + c - 1), &shifted);
    return make_key_event(k->scan, c, kShiftCtrl);
  }
  bool shifted = false;
  const CharKey* k = find_char_key(c, &shifted);
  if (k == nullptr) return std::nullopt;
  return make_key_event(k->scan, c, shifted ? kShiftLeft : 0);
}

std::optional<KeyEvent> alt_key_for_char(unsigned char c, bool ctrl) {
  bool shifted = false;
  // Lower-casing makes "R" and "r" the same key, and a shifted character such as "!" finds its key
  // too, without adding a Shift flag. Space is not in this table and gives no key.
  const CharKey* k = find_char_key(static_cast<unsigned char>(std::tolower(c)), &shifted);
  if (k == nullptr) return std::nullopt;
  uint16_t flags = static_cast<uint16_t>(kShiftAlt | (ctrl ? kShiftCtrl : 0));
  // The digit row moves up by 0x76: "1" goes from 0x02 to 0x78, "=" from 0x0D to 0x83. Letters
  // keep their code, so Alt+R stays 0x13.
  uint8_t sc = k->scan;
  // Keys 1 ... 0, "-" and "=" (scan codes 0x02-0x0D) report 0x78-0x83 with Alt.
  if (sc >= 0x02 && sc <= 0x0D) sc = static_cast<uint8_t>(sc + 0x76);
  return make_key_event(sc, 0, flags);
}

std::optional<KeyEvent> ctrl_letter(unsigned char letter) {
  auto lower = static_cast<unsigned char>(std::tolower(letter));
  // Needed before the search: other characters would give a control code outside 1-26 or no table
  // entry at all.
  if (lower < 'a' || lower > 'z') return std::nullopt;
  bool shifted = false;
  const CharKey* k = find_char_key(lower, &shifted);
  // For "H" this gives 8 with scan code 0x23, key word 0x2308, while Backspace is 0x0E08; the scan
  // code tells them apart.
  return make_key_event(k->scan, static_cast<uint8_t>(lower - 'a' + 1), kShiftCtrl);
}

namespace {

struct EditKeyCodes {
  uint8_t scan;
  uint8_t ctrl_scan;
  uint8_t alt_scan;
};

// Cursor and editing keys of the enhanced keyboard: their scan codes with Ctrl and with Alt.
constexpr std::array<EditKeyCodes, 10> kEditKeys{{
    {scan::Home, 0x77, 0x97}, {scan::Up, 0x8D, 0x98},   {scan::PgUp, 0x84, 0x99},
    {scan::Left, 0x73, 0x9B}, {scan::Right, 0x74, 0x9D}, {scan::End, 0x75, 0x9F},
    {scan::Down, 0x91, 0xA0}, {scan::PgDn, 0x76, 0xA1}, {scan::Ins, 0x92, 0xA2},
    {scan::Del, 0x93, 0xA3},
}};

}  // namespace

// Alt is tested before Ctrl, and Ctrl before Shift, so the strongest modifier picks the code while
// shift_flags keeps them all. Ctrl+Alt+Up thus reports 0x98 with both flags set.
KeyEvent special_key(uint8_t scan_code, uint16_t shift_flags) {
  const bool alt = (shift_flags & kShiftAlt) != 0;
  const bool ctrl = (shift_flags & kShiftCtrl) != 0;
  const bool shift = (shift_flags & (kShiftLeft | kShiftRight)) != 0;
  for (const EditKeyCodes& e : kEditKeys) {
    if (e.scan != scan_code) continue;
    // Shift alone leaves the scan code of a cursor or editing key unchanged; it shows only in the
    // flags.
    uint8_t sc = alt ? e.alt_scan : ctrl ? e.ctrl_scan : e.scan;
    return make_key_event(sc, 0, shift_flags);
  }
  switch (scan_code) {
    case scan::Esc: return make_key_event(scan::Esc, alt ? 0 : 27, shift_flags);
    case scan::Backspace:
      return make_key_event(scan::Backspace, alt ? 0 : ctrl ? 0x7F : 8, shift_flags);
    // Tab changes its scan code with Alt and Ctrl, but with Shift it keeps 0x0F and loses its
    // character.
    case scan::Tab:
      if (alt) return make_key_event(0xA5, 0, shift_flags);
      if (ctrl) return make_key_event(0x94, 0, shift_flags);
      return make_key_event(scan::Tab, shift ? 0 : 9, shift_flags);
    case scan::Enter: return make_key_event(scan::Enter, alt ? 0 : ctrl ? 10 : 13, shift_flags);
    case scan::Space: return make_key_event(scan::Space, ' ', shift_flags);
    // A scan code not listed here passes through unchanged with character 0.
    default: return make_key_event(scan_code, 0, shift_flags);
  }
}

KeyEvent function_key(int n, uint16_t shift_flags) {
  return make_key_event(function_key_scan(n, shift_flags), 0, shift_flags);
}

std::optional<KeyEvent> key_from_name(std::string_view name) {
  uint16_t flags = 0;
  // The length test keeps at least one character for the key itself: "M--" loses "M-" and leaves
  // "-", which is then Alt with the minus key.
  while (name.size() > 2 && name[1] == '-') {
    switch (name[0]) {
      case 'S': flags |= kShiftLeft; break;
      case 'C': flags |= kShiftCtrl; break;
      case 'M': flags |= kShiftAlt; break;
      default: return std::nullopt;
    }
    name.remove_prefix(2);
  }
  // A digit must follow, so "F" alone falls through to the single-character case and means the
  // capital letter.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = 0;
    for (char c : name.substr(1)) {
      // One stray character rejects the whole name, so "F1x" is not read as F1.
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    return function_key(n, flags);
  }
  for (const NamedKey& k : kNamedKeys) {
    // Names match exactly, including case: "Esc" is found, "esc" is not and ends as no key.
    if (k.name == name) return special_key(k.scan, flags);
  }
  if (name.size() != 1) return std::nullopt;
  auto c = static_cast<unsigned char>(name[0]);
  // Alt goes first and takes Ctrl along as a flag: "C-M-r" gives scan code 0x13, character 0 and
  // flags 0x0C. Tested the other way round, Alt would be lost.
  if (flags & kShiftAlt) return alt_key_for_char(c, (flags & kShiftCtrl) != 0);
  if (flags & kShiftCtrl) return ctrl_letter(c);
  auto k = key_for_char(c);
  if (k && (flags & kShiftLeft)) k->shift_flags |= kShiftLeft;
  return k;
}

std::string key_event_name(const KeyEvent& k) {
  char buf[64];
  // Two digits are a minimum width: a 16-bit field can print four, and the buffer has room for
  // that.
  std::snprintf(buf, sizeof buf, "scan=0x%02X char=0x%02X shift=0x%02X", k.scan_code, k.character,
                k.shift_flags);
  return buf;
}

std::string scan_code_name(uint8_t scan_code) {
  // Function keys: the four banks F1-F10 and the F11/F12 pairs, each plain, Shift, Ctrl, Alt.
  static constexpr std::array<const char*, 4> kBanks{"", "Shift+", "Ctrl+", "Alt+"};
  // The plain bank is tried first, and the banks do not overlap: 0x60 is no plain or Shift code,
  // but 0x5E + 3 - 1, hence "Ctrl+F3".
  for (size_t bank = 0; bank < kBanks.size(); ++bank) {
    uint16_t flags = bank == 1 ? kShiftLeft : bank == 2 ? kShiftCtrl : bank == 3 ? kShiftAlt : 0;
    for (int n = 1; n <= 12; ++n)
      if (function_key_scan(n, flags) == scan_code)
        return std::string(kBanks[bank]) + "F" + std::to_string(n);
  }
  // These names are the ones key_from_name accepts, except that "BSpace" is written out for
  // display.
  for (const NamedKey& k : kNamedKeys)
    if (k.scan == scan_code) return std::string(k.name == "BSpace" ? "Backspace" : k.name);
  for (const CharKey& k : kCharKeys)
    if (k.scan == scan_code)
      return std::string(1, static_cast<char>(std::toupper(k.plain)));
  // Codes made by Alt or Ctrl with other keys end here, such as 0x78 for Alt+1.
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", scan_code);
  return code;
}
