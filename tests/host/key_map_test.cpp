/*
 * Checks how key names and typed characters become PC keyboard codes. One table of names drives
 * the main test, which compares the combined word, its two halves and the shift flags. The other
 * tests cover names that must give no key, and control characters whose meaning differs between
 * typing and naming a key.
 */
#include "host/key_map.h"

#include <gtest/gtest.h>

namespace {

// The high byte of word is the scan code and the low byte the character: "q" is 0x1071, scan code
// 0x10 and character 0x71. In flags S- gives 0x02, C- 0x04 and M- 0x08, so "C-M-s" has 0x0C.
struct Named {
  const char* name;
  uint16_t word;
  uint16_t flags;
};

// Key names as tests write them, and what the PC keyboard reports for each.
const Named kNames[] = {
    {"F1", 0x3B00, 0},         {"F10", 0x4400, 0},        {"F11", 0x8500, 0},
    {"F12", 0x8600, 0},        {"S-F1", 0x5400, 0x02},    {"S-F10", 0x5D00, 0x02},
    {"S-F11", 0x8700, 0x02},   {"S-F12", 0x8800, 0x02},   {"C-F1", 0x5E00, 0x04},
    {"C-F12", 0x8A00, 0x04},   {"M-F1", 0x6800, 0x08},    {"M-F11", 0x8B00, 0x08},
    {"M-F12", 0x8C00, 0x08},   {"q", 0x1071, 0},          {"Q", 0x1051, 0x02},
    {"M-r", 0x1300, 0x08},     {"C-s", 0x1F13, 0x04},     {"C-M-s", 0x1F00, 0x0C},
    {"M-C-g", 0x2200, 0x0C},   {"C-h", 0x2308, 0x04},     {"C-i", 0x1709, 0x04},
    {"C-m", 0x320D, 0x04},     {"M-1", 0x7800, 0x08},     {"M-0", 0x8100, 0x08},
    {"M--", 0x8200, 0x08},     {"M-=", 0x8300, 0x08},     {"M-,", 0x3300, 0x08},
    {"Esc", 0x011B, 0},        {"Enter", 0x1C0D, 0},      {"C-Enter", 0x1C0A, 0x04},
    {"Tab", 0x0F09, 0},        {"S-Tab", 0x0F00, 0x02},   {"BSpace", 0x0E08, 0},
    {"Space", 0x3920, 0},      {"Up", 0x4800, 0},         {"C-Up", 0x8D00, 0x04},
    {"M-Up", 0x9800, 0x08},    {"S-Up", 0x4800, 0x02},    {"C-Left", 0x7300, 0x04},
    {"PgDn", 0x5100, 0},       {"C-PgUp", 0x8400, 0x04},  {"Del", 0x5300, 0},
};

TEST(KeyMap, NamesGiveThePcKeyboardsCodes) {
  for (const Named& n : kNames) {
    auto k = key_from_name(n.name);
    // Stops the test at an unknown name, as the lines below dereference the result.
    ASSERT_TRUE(k) << n.name;
    EXPECT_EQ(k->key_word, n.word) << n.name;
    EXPECT_EQ(k->scan_code, n.word >> 8) << n.name;
    EXPECT_EQ(k->character, n.word & 0xFF) << n.name;
    EXPECT_EQ(k->shift_flags, n.flags) << n.name;
  }
}

TEST(KeyMap, UnknownNamesAreRefused) {
  // F0 and F13 lie just outside F1 to F12, and "C-1" is refused although "M-1" is a key.
  for (const char* bad : {"F0", "F13", "X-a", "C-1", "Foo", ""}) {
    EXPECT_FALSE(key_from_name(bad)) << bad;
  }
}

TEST(KeyMap, TypedControlCharactersKeepTheirEditingMeaning) {
  // Typing text: 8, 9, 13 and 27 are Backspace, Tab, Enter and Esc, not Ctrl+letter.
  EXPECT_EQ(key_for_char(8)->key_word, 0x0E08);
  EXPECT_EQ(key_for_char(9)->key_word, 0x0F09);
  EXPECT_EQ(key_for_char(13)->key_word, 0x1C0D);
  EXPECT_EQ(key_for_char(27)->key_word, 0x011B);
  // 19 has no editing meaning, so it gives the same word as "C-s", whereas 8 gives 0x0E08 and not
  // the 0x2308 of "C-h".
  EXPECT_EQ(key_for_char(19)->key_word, 0x1F13);
  EXPECT_FALSE(key_for_char(0x80));
}

}  // namespace
