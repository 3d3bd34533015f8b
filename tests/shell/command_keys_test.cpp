// The command keys through the rig: the small commands carried out by the dispatcher, the
// unknown and ignored keys, and the protocol check.
#include <gtest/gtest.h>

#include "console/protocol_check.h"
#include "host/key_map.h"
#include "rig/rig.h"
#include "shell/command_keys.h"
#include "shell/main_loop.h"
#include "shell/receiver_dialogs.h"

namespace {

// The tests type keys into a simulated terminal and read the outcome from the screen text, the
// bell count, the simulated clock and the shell state. Most go through the fixture: start the
// program, let it open its port, queue keys, run, then look at the prompt on row 43. Lookups in
// the key map and the dialog table are also tested directly, without running the program. Together
// they check that a key either does its command, refuses it for the protocol or stays silent.
const std::string kNotSupported = "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL";

class Keys : public ::testing::Test {
 protected:
  // Must come before any keys in a test: the port message it leaves on the prompt row is the text
  // that silent keys are expected to keep.
  void start(std::vector<std::string> args = {}) {
    rig.start(std::move(args));
    rig.run();  // opens the GPS port and shows its message
  }
  // Queues the whole batch before running, so bells, sleeps and the prompt text read afterwards
  // are the result of all the names together. Call it once per key where each key's effect
  // matters.
  void keys(std::initializer_list<const char*> names) {
    for (const char* n : names) rig.press(n);
    rig.run();
  }
  std::string prompt(int len) { return rig.text(43, 1, len); }
  Rig rig;
};

TEST_F(Keys, UnknownKeyShowsScanCodeWithTwoBells) {
  start();
  int bells = rig.screen.bell_count();
  keys({"e"});
  // The scan code is shown in decimal, right-aligned: E is 0x12, shown as 18 with a space before
  // it, while the next key fills all three places with 140.
  EXPECT_EQ(prompt(26), "UNIDENTIFIED COMMAND!  18 ");
  EXPECT_EQ(rig.screen.bell_count(), bells + 2);
  keys({"M-F12"});
  EXPECT_EQ(prompt(25), "UNIDENTIFIED COMMAND! 140");
}

TEST_F(Keys, IgnoredKeysDoNothingWhileF9AndF10AlwaysRefuse) {
  start();
  const std::string port_message = prompt(30);
  int bells = rig.screen.bell_count();
  keys({"C-F4", "C-F7", "M-F10", "C-F12", "M-F11", "Esc", "Tab", "Enter", "y", "h", "Up", "Del"});
  EXPECT_EQ(prompt(30), port_message);
  EXPECT_EQ(rig.screen.bell_count(), bells);

  // Only differences in slept time are compared, since startup may have slept already. The refusal
  // holds the program for one second.
  double slept = rig.clock.slept();
  keys({"F9"});
  EXPECT_EQ(prompt(51), kNotSupported);
  EXPECT_EQ(rig.screen.bell_count(), bells + 2);
  EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 1.0);
  keys({"F10"});
  // Counted from the same starting value as F9, so two bells for each refusal make four.
  EXPECT_EQ(rig.screen.bell_count(), bells + 4);
}

TEST_F(Keys, TalvexBinaryOnlyKeysRefuseOtherProtocols) {
  start({"-C1TN"});
  keys({"w"});
  EXPECT_EQ(prompt(51), kNotSupported);
  keys({"C"});  // repaint clears the prompt line
  keys({"F5"});
  EXPECT_EQ(prompt(51), kNotSupported);

  // A second rig is needed because the fixture's own was started in the other protocol. Started
  // without options it runs Talvex binary, where neither key may disturb the prompt.
  Rig binary;
  binary.start();
  binary.run();
  const std::string port_message = binary.text(43, 1, 30);
  binary.press("w");
  binary.press("F5");
  binary.run();
  EXPECT_EQ(binary.text(43, 1, 30), port_message);
}

// Keys whose command is not built yet, or not yet for the selected protocol, name themselves;
// the protocol check comes first, and a protocol that has nothing to ask stays silent.
TEST(KeysNotBuilt, NameTheKeyAndSendNothing) {
  struct Case {
    const char* protocol;
    const char* key;
    std::string expected;  // empty: the prompt line keeps the port message
  };
  const Case cases[] = {
      {"-C1TB", "w", ""},
      {"-C1TN", "C-F2", kNotSupported},
      {"-C1TN", "C-F1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + c.key);
    Rig rig;
    rig.start({c.protocol});
    rig.run();
    const std::string port_message = rig.text(43, 1, 30);
    // Throws away what was sent to the receiver during startup, so that the check at the end sees
    // only bytes caused by the key.
    rig.take_sent_gps();
    rig.press(c.key);
    rig.run();
    if (c.expected.empty())
      EXPECT_EQ(rig.text(43, 1, 30), port_message);
    else
      EXPECT_EQ(rig.text(43, 1, static_cast<int>(c.expected.size()) + 1), c.expected + " ");
    EXPECT_TRUE(rig.take_sent_gps().empty());
  }
}

TEST_F(Keys, RequireProtocolMasks) {
  start();
  // The mask passes when it contains the bit of the current protocol, here Talvex binary. A mask
  // naming only other protocols is refused, and so is an empty one.
  EXPECT_TRUE(require_protocol(rig.v, 0x0D));
  EXPECT_FALSE(require_protocol(rig.v, KorvaneBinary | TalvexNmea));
  EXPECT_FALSE(require_protocol(rig.v, 0));
}

TEST_F(Keys, SpeedKeysScaleTheDelay) {
  start();
  keys({"-", "-", "-"});
  // Each minus doubles the delay from its starting 0.025 s: 0.05, 0.1, 0.2. The two presses below,
  // either character of the plus key, halve it twice to 0.05.
  EXPECT_FLOAT_EQ(rig.v.shell.inter_message_delay, 0.2f);
  keys({"=", "+"});
  EXPECT_FLOAT_EQ(rig.v.shell.inter_message_delay, 0.05f);
}

TEST_F(Keys, PauseStepAndDeltaFlags) {
  start();
  keys({"s"});
  EXPECT_TRUE(rig.v.shell.step_mode);
  // Space must leave step mode as well as pause, so the two flags are not both set afterwards.
  keys({"Space"});
  EXPECT_TRUE(rig.v.shell.pause);
  EXPECT_FALSE(rig.v.shell.step_mode);
  keys({"P"});
  EXPECT_FALSE(rig.v.shell.pause);
  keys({"C-s"});  // other commands on the S key
  // The Esc answers are queued for the prompts these commands open. Step mode is off at this
  // point, so it would come on if a modified S were taken for the plain key.
  rig.press("C-M-s");
  rig.press_in_prompt("Esc");  // fast mode
  rig.press_in_prompt("Esc");  // no file to send
  rig.press("M-s");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_FALSE(rig.v.shell.step_mode);
  keys({"D", "d"});
  EXPECT_FALSE(rig.v.shell.delta_view);
}

TEST_F(Keys, QuitsOutsidePlaybackOnly) {
  start();
  // The flag is set by hand with no file open, which isolates the check that Q does not quit the
  // program while it is playing back.
  rig.v.shell.playback = true;
  keys({"q"});
  EXPECT_FALSE(rig.v.shell.quit);
  rig.v.shell.playback = false;
  keys({"Q"});
  EXPECT_TRUE(rig.v.shell.quit);
}

TEST_F(Keys, MenuPageKeyWrapsAndFollowsPlayback) {
  start();
  keys({"m"});
  // The program starts on page 4, the last one, so the first press wraps to page 1.
  EXPECT_EQ(rig.v.shell.menu_page, 1);
  EXPECT_EQ(rig.text(1, 61, 19), " GPS INPUT OPTIONS ");
  EXPECT_EQ(rig.text(15, 61, 19), " M MENU   N NOMENU ");

  rig.v.shell.playback = true;
  keys({"m"});
  EXPECT_EQ(rig.v.shell.menu_page, 2);
  EXPECT_EQ(rig.text(1, 61, 19), " GPS INPUT OPTIONS ");  // the page itself is not painted
  EXPECT_EQ(rig.text(15, 61, 19), " +-SPEED  <>STEP   ");
  EXPECT_EQ(rig.text(18, 61, 19), " Q QUIT   C CLEAR  ");
}

TEST_F(Keys, MenuKeyTogglesMenuAndCounterArea) {
  start();
  keys({"n"});
  EXPECT_FALSE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(1, 61, 19), " DTIME      0.000  ");  // the counter table, no counts yet
  // The counters take over the menu's columns. With nothing received only the DTIME row has text,
  // and blank rows prove that no menu line is left behind.
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(rig.text(row, 61, 19), std::string(19, ' '));
  keys({"N"});
  EXPECT_TRUE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(1, 61, 19), " VESTOR CFG OPTIONS");
}

TEST_F(Keys, ResetCountersShowsCounterArea) {
  start();
  // Moves time on so that a run start left over from startup would differ from the current time
  // and fail the last check.
  rig.clock.advance(100.0);
  keys({"F12"});
  EXPECT_FALSE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(1, 61, 19), " DTIME      0.000  ");
  EXPECT_EQ(rig.text(2, 61, 19), std::string(19, ' '));
  EXPECT_DOUBLE_EQ(rig.v.shell.run_start_time, rig.clock.wall_seconds());
}

TEST_F(Keys, RawByteViewAndRepaint) {
  start();
  keys({"t"});
  EXPECT_TRUE(rig.v.shell.raw_byte_view);
  for (int row = 1; row <= 43; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << row;
  keys({"c"});
  // A repaint during the raw view must not bring the status labels back; they return only when the
  // view is switched off.
  EXPECT_EQ(rig.row(1), std::string(80, ' '));
  keys({"T"});
  EXPECT_EQ(rig.text(1, 2, 5), "STAT ");
  EXPECT_EQ(rig.text(20, 70, 6), "V 4.90");
}

// A keyboard that notes the prompt line each time a prompt waits for a key.
class PromptWatcher final : public Keyboard {
 public:
  PromptWatcher(ScriptedKeyboard& keys, TextScreen& screen) : keys_(keys), screen_(screen) {}
  bool key_waiting() override { return keys_.key_waiting(); }
  KeyEvent read_key() override {
    // With no key waiting, the read comes from a prompt that has already drawn its text, so the
    // row is copied before the scripted answer is taken and the prompt can be cleared.
    if (!keys_.key_waiting()) seen.push_back(screen_.text_at(43, 1, 78));
    return keys_.read_key();
  }
  std::vector<std::string> seen;

 private:
  // Both are borrowed, so the keyboard and the screen must outlive the watcher.
  ScriptedKeyboard& keys_;
  TextScreen& screen_;
};

TEST(KeysPrompt, TerminalDataTypeAsksAndChangesNothing) {
  Rig rig;
  PromptWatcher watcher(rig.keys, rig.screen);
  // Built by hand from the rig's parts so that the watcher can stand in for the keyboard. The rig
  // itself is never started, which is why the test calls startup and shutdown.
  Host host{rig.screen, watcher, rig.clock, rig.serial, rig.presenter, rig.dir};
  Vestor v(host);
  startup(v, {"vestor"});
  rig.keys.push(*key_from_name("M-t"));
  // The true argument marks a key as an answer to a prompt, unlike the command key queued before
  // it.
  rig.keys.push(*key_for_char('A'), true);
  rig.keys.push(*key_for_char(13), true);
  for (int i = 0; i < 3; ++i) main_loop_pass(v);
  ASSERT_FALSE(watcher.seen.empty());
  EXPECT_EQ(watcher.seen[0].substr(0, 50), "MODIFY TERMINAL DATA TYPE? (A)SCII / (B)INARY -> B");
  // An empty queue shows that the prompt took both the letter and Enter; otherwise the unchanged
  // settings below would prove little.
  EXPECT_EQ(rig.keys.queued(), 0u);
  EXPECT_FALSE(v.shell.raw_byte_view);
  EXPECT_EQ(v.shell.protocol, TalvexBinary);
  shutdown(v);
}

TEST_F(Keys, ProtocolCycleRepaintsAndSaves) {
  start();
  struct Step {
    ProtocolMode protocol;
    const char* message;
    const char* data_type;
    const char* row2;
  };
  // The order matters: each row is the protocol reached from the one before, starting at Talvex
  // binary, and the fourth press closes the cycle.
  const Step steps[] = {
      {TalvexNmea, "VESTOR MESSAGE PROTOCOL SET TO TALVEX NMEA-0183", "DATA TYPE 8", "FIX  "},
      {KorvaneBinary, "VESTOR MESSAGE PROTOCOL SET TO KORVANE BINARY", "DATA TYPE 0", "FOM  "},
      {KorvaneNmea, "VESTOR MESSAGE PROTOCOL SET TO KORVANE NMEA-0183", "DATA TYPE 2", "FIX  "},
      {TalvexBinary, "VESTOR MESSAGE PROTOCOL SET TO TALVEX BINARY", "DATA TYPE 4", "INVAL"},
  };
  for (const Step& s : steps) {
    double slept = rig.clock.slept();
    keys({"M-F2"});
    EXPECT_EQ(rig.v.shell.protocol, s.protocol);
    EXPECT_EQ(prompt(static_cast<int>(std::string(s.message).size())), s.message);
    EXPECT_EQ(rig.read_file("vestor.cfg").substr(0, 11), s.data_type);
    EXPECT_EQ(rig.text(2, 2, 5), s.row2);
    EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 0.5);
  }
  // The line settings and the open port are left as they were.
  EXPECT_EQ(rig.v.serial.gps.baud, 9600u);
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 1);
}

TEST(KeyMap, LetterKeysKeepTheirRowWithModifiers) {
  // Q has one row whatever modifiers are held, while R has separate rows with and without Alt. E
  // has no row, which is what makes it an unidentified command.
  ASSERT_NE(find_key_command(make_key_event(0x10, 0, kShiftAlt | kShiftCtrl)), nullptr);
  const KeyCommand* plain_r = find_key_command(make_key_event(0x13, 'r'));
  const KeyCommand* alt_r = find_key_command(make_key_event(0x13, 0, kShiftAlt));
  ASSERT_NE(plain_r, nullptr);
  ASSERT_NE(alt_r, nullptr);
  EXPECT_NE(plain_r, alt_r);
  EXPECT_EQ(find_key_command(make_key_event(0x12, 'e')), nullptr);
}

}  // namespace

// Every receiver dialog has a branch for every protocol its protocol check lets through, so
// every function key in every protocol does its command or refuses it for the protocol.
TEST(ReceiverDialogKeys, EveryProtocolThatPassesTheCheckHasABranch) {
  for (int d = 0; d < kReceiverDialogCount; ++d) {
    auto dialog = static_cast<ReceiverDialog>(d);
    uint16_t mask = receiver_dialog_protocols(dialog);
    for (ProtocolMode p : {KorvaneBinary, KorvaneNmea, TalvexBinary, TalvexNmea}) {
      // A zero mask skips nothing here, so such a dialog needs a branch for all four protocols.
      if (mask != 0 && (mask & p) == 0) continue;
      EXPECT_NE(find_receiver_dialog_branch(dialog, p), nullptr)
          << receiver_dialog_key_name(dialog) << " in protocol " << static_cast<int>(p);
    }
  }
}

TEST(ReceiverDialogKeys, NoKeyIsLeftUnbuilt) {
  const char* keys[] = {"F1",    "F2",    "F3",    "F5",    "F6",    "F7",    "F8",    "F11",
                        "S-F1",  "S-F2",  "S-F3",  "S-F4",  "S-F5",  "S-F6",  "S-F9",  "S-F10",
                        "S-F11", "C-F1",  "C-F2",  "C-F3",  "C-F5",  "C-F8",  "C-F9",  "C-F10",
                        "C-F11", "M-F1",  "M-F3",  "M-r",   "M-i",   "f",     "C-s",   "C-M-g"};
  for (const char* protocol : {"-C1KB", "-C1KN", "-C1TB", "-C1TN"}) {
    for (const char* key : keys) {
      SCOPED_TRACE(std::string(protocol) + " " + key);
      // A new rig for each of the 128 pairs keeps one command's settings from reaching the next.
      Rig rig;
      rig.start({protocol});
      rig.run();
      rig.press(key);
      // Enough Esc answers for up to three prompts, so that a dialog is left instead of waiting
      // for input.
      for (int k = 0; k < 3; ++k) rig.press_in_prompt("Esc");
      rig.run();
      // A refusal for the protocol also passes; only the text of an unbuilt command fails.
      EXPECT_EQ(rig.row(43).find("NOT AVAILABLE"), std::string::npos) << rig.row(43);
    }
  }
}
