// The entry routines through the rig's keyboard: defaults, the no-default markers, editing,
// cancelling and the discarded type-ahead.
#include <gtest/gtest.h>

#include "console/prompt_line.h"
#include "rig/rig.h"

namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.start();
    clear_prompt_line(rig.v);
  }
  int16_t ask_int(int16_t def) { return enter_int(rig.v, "VALUE -> ", def, accepted); }
  std::string prompt_line() { return rig.text(43, 1, 30); }
  Rig rig;
  int accepted = -1;
};

struct IntCase {
  const char* name;
  int16_t def;
  std::vector<std::string> keys;  // typed once the prompt shows; "<BS>" and "<Esc>" are keys
  int16_t value;
  int accepted;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class EnterIntCases : public Entry, public ::testing::WithParamInterface<IntCase> {};

TEST_P(EnterIntCases, ReturnsValueAndAcceptedLength) {
  const IntCase& c = GetParam();
  for (const std::string& k : c.keys) {
    if (k == "<BS>")
      rig.press_in_prompt("BSpace");
    else if (k == "<Esc>")
      rig.press_in_prompt("Esc");
    else if (k == "<Enter>")
      rig.press_in_prompt("Enter");
    else
      rig.type(k);
  }
  EXPECT_EQ(ask_int(c.def), c.value);
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(rig.keys.queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, EnterIntCases,
    ::testing::Values(IntCase{"DefaultAccepted", 30, {"<Enter>"}, 30, 2},
                      IntCase{"FirstKeyReplacesDefault", 30, {"45", "<Enter>"}, 45, 2},
                      IntCase{"BackspaceEditsDefault", 30, {"<BS>", "5", "<Enter>"}, 35, 2},
                      IntCase{"EscCancels", 30, {"9", "<Esc>"}, 30, 0},
                      IntCase{"NoDefaultFor32", 32, {"<Enter>"}, 0, 0},
                      IntCase{"TypedAfterNoDefault", 32, {"7", "<Enter>"}, 7, 1},
                      IntCase{"UnparsedIsZero", 30, {"x", "<Enter>"}, 0, 1},
                      IntCase{"BackspaceOnEmptyStaysEmpty", 5, {"<BS>", "<BS>", "<Enter>"}, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Entry, ShowsDefaultAfterPromptAndEditsOnScreen) {
  rig.type("4");
  rig.press_in_prompt("Enter");
  ask_int(30);
  // The typed text replaces the default from the field's start; the rest of the default stays
  // visible until the line is blanked.
  EXPECT_EQ(prompt_line(), "VALUE -> 40" + std::string(19, ' '));
  EXPECT_EQ(rig.screen.cursor_shape(), kCursorHidden);

  clear_prompt_line(rig.v);
  rig.press_in_prompt("BSpace");
  rig.press_in_prompt("Esc");
  ask_int(30);
  EXPECT_EQ(rig.text(43, 1, 12), "VALUE -> 3  ");
}

TEST_F(Entry, KeyPressedBeforePromptIsDiscarded) {
  rig.press("9");
  rig.answer("5");
  EXPECT_EQ(ask_int(30), 5);
  EXPECT_EQ(accepted, 1);
}

TEST(EntryStop, StopRequestedBeforeThePromptCancelsIt) {
  // As the terminal does once a break or a signal asks the program to stop: a key is reported
  // waiting for ever, and every read gives Esc.
  struct Stopping final : Keyboard, Presenter {
    bool key_waiting() override { return reads < 100; }  // bounded: a loop that never ends fails
    KeyEvent read_key() override {
      ++reads;
      return make_key_event(0x01, 27);
    }
    void present(const TextScreen&) override {}
    void wait_for_input(double) override {}
    void wake() override {}
    bool stop_requested() override { return true; }
    int reads = 0;
  } stopping;
  Rig rig;
  Host host{rig.screen, stopping, rig.clock, rig.serial, stopping, rig.dir};
  Vestor v(host);
  int accepted = -1;
  EXPECT_EQ(enter_int(v, "VALUE -> ", 30, accepted), 30);
  EXPECT_EQ(accepted, 0);
  EXPECT_LE(stopping.reads, 2);
}

TEST_F(Entry, ExtendedKeysAreIgnored) {
  rig.press_in_prompt("F1");
  rig.press_in_prompt("Up");
  rig.press_in_prompt("M-x");
  rig.answer("6");
  EXPECT_EQ(ask_int(30), 6);
}

TEST_F(Entry, CharEndsAtEnterOrSecondCharacter) {
  rig.type("y");
  rig.press_in_prompt("Enter");
  EXPECT_EQ(enter_char(rig.v, "Q? -> ", 'N', accepted), 'y');
  EXPECT_EQ(accepted, 1);

  clear_prompt_line(rig.v);
  rig.type("yz");
  EXPECT_EQ(enter_char(rig.v, "Q? -> ", 'N', accepted), 'y');
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(rig.keys.queued(), 0u);

  clear_prompt_line(rig.v);
  rig.press_in_prompt("Enter");
  enter_char(rig.v, "Q? -> ", ' ', accepted);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(rig.text(43, 1, 8), "Q? ->   ");
}

TEST_F(Entry, TextFieldEndsAfterEightyOneCharacters) {
  rig.type(std::string(81, '1'));
  std::string name;
  enter_string(rig.v, "NAME -> ", name, accepted);
  EXPECT_EQ(accepted, 81);
  EXPECT_EQ(name.size(), 80u);  // one word, cut to the caller's capacity
  EXPECT_EQ(rig.keys.queued(), 0u);
}

TEST_F(Entry, StringTakesFirstWordCutToCapacity) {
  std::string name = "OLD.DAT";
  rig.answer("two words");
  enter_string(rig.v, "FILE -> ", name, accepted);
  EXPECT_EQ(name, "two");
  EXPECT_EQ(accepted, 9);

  rig.answer("averyveryverylongname.dat");
  enter_string(rig.v, "FILE -> ", name, accepted, 8);
  EXPECT_EQ(name, "averyver");

  // Only blanks: the caller's text stays, though the entry was accepted.
  name = "KEEP";
  rig.press_in_prompt("BSpace");
  rig.press_in_prompt("BSpace");
  rig.press_in_prompt("BSpace");
  rig.press_in_prompt("BSpace");
  rig.answer("  ");
  enter_string(rig.v, "FILE -> ", name, accepted);
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(name, "KEEP");

  // A default starting with a blank is not shown.
  name = " X";
  clear_prompt_line(rig.v);
  rig.press_in_prompt("Enter");
  enter_string(rig.v, "FILE -> ", name, accepted);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(rig.text(43, 1, 10), "FILE ->   ");
}

TEST_F(Entry, RealAndHexDefaultsAndParsing) {
  rig.press_in_prompt("Enter");
  EXPECT_FLOAT_EQ(enter_float(rig.v, "HDOP -> ", 6.0f, accepted), 6.0f);
  EXPECT_EQ(rig.text(43, 1, 16), "HDOP -> 6.000000");

  clear_prompt_line(rig.v);
  rig.press_in_prompt("Enter");
  enter_double(rig.v, "LAT -> ", 32.0, accepted);
  EXPECT_EQ(accepted, 0);

  clear_prompt_line(rig.v);
  rig.answer("-12.5");
  EXPECT_DOUBLE_EQ(enter_double(rig.v, "LAT -> ", 1.0, accepted), -12.5);

  clear_prompt_line(rig.v);
  rig.press_in_prompt("Enter");
  EXPECT_EQ(enter_hex(rig.v, "MASK -> ", 0xFFFF, accepted), 0xFFFF);
  EXPECT_EQ(rig.text(43, 1, 12), "MASK -> ffff");

  clear_prompt_line(rig.v);
  rig.answer("115200");
  EXPECT_EQ(enter_long(rig.v, "BAUD -> ", 9600, accepted), 115200);
}

}  // namespace

TEST_F(Entry, ALongTextShowsItsEndOnTheLineWithoutScrolling) {
  const std::string before_row_1 = rig.row(1);
  const std::string prompt = "XTRACT DESTINATION FILE (FILENAME.TXT) -> ";
  const int first = static_cast<int>(prompt.size()) + 1;
  const size_t room = static_cast<size_t>(80 - first);  // the field's columns, up to 79
  std::string typed;
  for (int i = 0; i < 63; ++i) typed.push_back(static_cast<char>('A' + i % 26));
  rig.answer(typed);
  std::string name;
  enter_string(rig.v, prompt, name, accepted, 63);
  EXPECT_EQ(name, typed);  // all of it is kept
  EXPECT_EQ(rig.row(1), before_row_1);
  EXPECT_EQ(rig.text(43, 1, first - 1), prompt);
  EXPECT_EQ(rig.text(43, first, static_cast<int>(room) + 1), typed.substr(63 - room) + " ");

  // Backspace shows the end of the shorter text; a long default is shown by its end too.
  clear_prompt_line(rig.v);
  rig.press_in_prompt("BSpace");
  rig.press_in_prompt("Enter");
  enter_string(rig.v, prompt, name, accepted, 63);
  EXPECT_EQ(name, typed.substr(0, 62));
  EXPECT_EQ(rig.text(43, first, static_cast<int>(room)), typed.substr(62 - room, room));
  EXPECT_EQ(rig.row(1), before_row_1);
}

TEST_F(Entry, ControlCharactersAreNotStored) {
  rig.type("1");
  for (const char* key : {"Tab", "C-a", "C-t"}) rig.press_in_prompt(key);
  rig.answer("2");
  std::string text;
  enter_string(rig.v, "TEXT -> ", text, accepted);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(accepted, 2);
}

TEST(EntryTypeAhead, KeysTypedAfterAFullFieldAreDiscardedNotCommands) {
  // 100 characters and q at the playback prompt: the field ends by itself after 81, and what
  // was typed on must not reach the command keys (q would quit).
  Rig rig;
  rig.start();
  rig.run();
  rig.press("r");
  rig.type(std::string(81, 'x'));
  for (int i = 0; i < 19; ++i) rig.press("x");
  rig.press("q");
  rig.run();
  EXPECT_FALSE(rig.v.shell.quit);
  EXPECT_EQ(rig.keys.queued(), 0u);
  EXPECT_EQ(rig.text(43, 1, 19), "COULDN'T OPEN FILE ");
}
