// The manual's command key list, made from the key map: every row of the map is documented
// under the name it is typed by, with its menu text, and rows still to be built say so.
#include "shell/key_reference.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/key_map.h"

namespace {

// The tests compare the generated key list with the key map it is built from. They check the name
// made for a row, then that each row of the map is either documented or listed as ignored, and
// last the menu texts and their place in the roff output.
TEST(KeyReference, ScanCodesAndRowsAreNamedAsTyped) {
  struct Case {
    uint8_t scan;
    Held held;
    const char* name;
  };
  // A modifier is named only when the row demands it, so NoAlt and Neither give the bare key.
  // Function keys carry theirs in the scan code: 0x54 is Shift+F1 even with Held::Any. A code
  // without a name falls back to hex, as 0xFE does.
  const Case cases[] = {
      {0x10, Held::Any, "Q"},           {0x33, Held::Any, ","},
      {0x0C, Held::Any, "-"},           {0x39, Held::Any, "Space"},
      {0x01, Held::Any, "Esc"},         {0x49, Held::Any, "PgUp"},
      {0x13, Held::Alt, "Alt+R"},       {0x13, Held::NoAlt, "R"},
      {0x1F, Held::CtrlAlt, "Ctrl+Alt+S"}, {0x1F, Held::CtrlOnly, "Ctrl+S"},
      {0x1F, Held::AltOnly, "Alt+S"},   {0x1F, Held::Neither, "S"},
      {0x3B, Held::Any, "F1"},          {0x44, Held::Any, "F10"},
      {0x86, Held::Any, "F12"},         {0x54, Held::Any, "Shift+F1"},
      {0x88, Held::Any, "Shift+F12"},   {0x67, Held::Any, "Ctrl+F10"},
      {0x89, Held::Any, "Ctrl+F11"},    {0x69, Held::Any, "Alt+F2"},
      {0x8B, Held::Any, "Alt+F11"},     {0xFE, Held::Any, "0xFE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_row_name(KeyCommand{c.scan, c.held, nullptr}), c.name)
        << static_cast<int>(c.scan);
}

TEST(KeyReference, EveryRowOfTheKeyMapIsDocumented) {
  std::vector<KeyReference> keys = key_reference();
  std::vector<std::string> ignored = ignored_key_names();
  for (const KeyCommand& row : key_map()) {
    std::string name = key_row_name(row);
    auto entry = std::find_if(keys.begin(), keys.end(),
                              [&](const KeyReference& k) { return k.name == name; });
    bool listed_ignored = std::find(ignored.begin(), ignored.end(), name) != ignored.end();
    EXPECT_TRUE(entry != keys.end() || listed_ignored) << name;
    // An ignored key may have no entry, but one that is listed must say what it does.
    if (entry == keys.end()) continue;
    EXPECT_FALSE(entry->what.empty()) << name;
  }
}

TEST(KeyReference, FunctionKeysCarryTheirMenuTextAndPage) {
  std::vector<KeyReference> keys = key_reference();
  auto menu_text = [&](const char* name) {
    for (const KeyReference& k : keys)
      if (k.name == name) return k.menu_text;
    // Distinct from the empty text of a key such as X, which is documented but not on a menu.
    return std::string("(missing)");
  };
  EXPECT_EQ(menu_text("F1"), "TIME INIT");
  EXPECT_EQ(menu_text("F12"), "RESET COUNTERS");
  EXPECT_EQ(menu_text("Shift+F8"), "STORE ALMANAC");
  EXPECT_EQ(menu_text("Ctrl+F11"), "POWER MGMNT");
  EXPECT_EQ(menu_text("Alt+F9"), "MENU DESC CLR");
  EXPECT_EQ(menu_text("X"), "");

  std::string roff = key_reference_roff();
  // Positions in the output stand for order: a key's line must come after the heading of its page.
  size_t page1 = roff.find(".SS \"Menu page 1: GPS INPUT OPTIONS\"");
  size_t page4 = roff.find(".SS \"Menu page 4: VESTOR CFG OPTIONS\"");
  ASSERT_NE(page1, std::string::npos);
  ASSERT_NE(page4, std::string::npos);
  EXPECT_GT(roff.find("\\fBF1\\fR  TIME INIT"), page1);
  EXPECT_GT(roff.find("\\fBAlt+F2\\fR  LAB MSG TYPE"), page4);
  // Key names are written as roff reads them: the minus key as a minus sign.
  EXPECT_NE(roff.find(".TP\n\\fB\\-\\fR\n"), std::string::npos);
}

}  // namespace
