/*
 * Checks how KeyDecoder turns terminal input bytes into PC key words and shift flags. Bytes go in
 * through feed with an arrival time, and next is asked for keys at a later time; no real clock is
 * involved, so the tests choose exactly how long an unfinished Esc has waited. A table covers
 * input that arrives at once, and the later tests cover split input, time-outs, broken sequences
 * and sequences added by the caller.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_map.h"

namespace {

// Gives a key as text so that a failed comparison is readable. For "a" the result is 1E61/00: the
// low byte 61 is the character, and the flags after the slash are 02 for Shift, 04 for Ctrl and 08
// for Alt, added together when combined, as in 0C for Ctrl+Alt.
std::string word(const KeyEvent& k) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04X/%02X", k.key_word, k.shift_flags);
  return buf;
}

// Decodes bytes that all arrived at once, after the Esc time-out has passed.
std::vector<std::string> decode(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes, 0.0);
  std::vector<std::string> keys;
  while (auto k = d.next(1.0)) keys.push_back(word(*k));
  return keys;
}

struct Case {
  const char* what;
  // Has to carry its own length: the byte for Ctrl+2 is NUL, which would end a C string before it
  // began.
  std::string bytes;
  const char* expected;  // key word / shift flags
};

// What terminals send for the keys the command map uses, and what the PC keyboard reports.
const Case kCases[] = {
    {"a", "a", "1E61/00"},
    {"Q", "Q", "1051/02"},
    {"-", "-", "0C2D/00"},
    {"=", "=", "0D3D/00"},
    {"+", "+", "0D2B/02"},
    {",", ",", "332C/00"},
    {".", ".", "342E/00"},
    {"Space", " ", "3920/00"},
    {"Enter", "\r", "1C0D/00"},
    {"Tab", "\t", "0F09/00"},
    {"Backspace as DEL", "\x7f", "0E08/00"},
    {"Backspace as BS", "\x08", "0E08/00"},
    {"Ctrl+S", "\x13", "1F13/04"},
    {"Ctrl+Q", "\x11", "1011/04"},
    {"Ctrl+J", "\n", "240A/04"},
    {"Ctrl+2", std::string(1, '\0'), "0300/04"},
    {"Ctrl+-", "\x1f", "0C1F/04"},
    {"Alt+R", "\x1br", "1300/08"},
    {"Alt+Shift+R", "\x1bR", "1300/08"},
    {"Alt+S", "\x1bs", "1F00/08"},
    {"Alt+1", "\x1b" "1", "7800/08"},
    {"Alt+=", "\x1b=", "8300/08"},
    {"Alt+Backspace", "\x1b\x7f", "0E00/08"},
    {"Alt+Enter", "\x1b\r", "1C00/08"},
    {"Ctrl+Alt+S", "\x1b\x13", "1F00/0C"},
    {"Ctrl+Alt+G", "\x1b\x07", "2200/0C"},
    // F1-F4: SS3, xterm with modifiers, old SS3 with modifiers, rxvt/VT220, Linux console
    {"F1 SS3", "\x1bOP", "3B00/00"},
    {"F4 SS3", "\x1bOS", "3E00/00"},
    {"Shift+F1", "\x1b[1;2P", "5400/02"},
    {"Ctrl+F1", "\x1b[1;5P", "5E00/04"},
    {"Alt+F1", "\x1b[1;3P", "6800/08"},
    {"Alt+F4", "\x1b[1;3S", "6B00/08"},
    {"Meta+F2 is Alt", "\x1b[1;9Q", "6900/08"},
    {"Ctrl+Shift+F3", "\x1b[1;6R", "6000/06"},
    {"Shift+F2 old SS3", "\x1bO2Q", "5500/02"},
    {"F1 rxvt", "\x1b[11~", "3B00/00"},
    {"F1 Linux console", "\x1b[[A", "3B00/00"},
    {"F5 Linux console", "\x1b[[E", "3F00/00"},
    // F5-F12 with the tilde numbers
    {"F5", "\x1b[15~", "3F00/00"},
    {"F6", "\x1b[17~", "4000/00"},
    {"F10", "\x1b[21~", "4400/00"},
    {"F11", "\x1b[23~", "8500/00"},
    {"F12", "\x1b[24~", "8600/00"},
    {"Ctrl+F5", "\x1b[15;5~", "6200/04"},
    {"Shift+F10", "\x1b[21;2~", "5D00/02"},
    {"Alt+F10", "\x1b[21;3~", "7100/08"},
    {"Shift+F11", "\x1b[23;2~", "8700/02"},
    {"Shift+F12", "\x1b[24;2~", "8800/02"},
    {"Ctrl+F11", "\x1b[23;5~", "8900/04"},
    {"Ctrl+F12", "\x1b[24;5~", "8A00/04"},
    {"Alt+F11", "\x1b[23;3~", "8B00/08"},
    {"Alt+F12", "\x1b[24;3~", "8C00/08"},
    // rxvt: Shift+F3-F10 as F13-F20, $ Shift, ^ Ctrl, Esc-prefixed Alt
    {"Shift+F3 rxvt", "\x1b[25~", "5600/02"},
    {"Shift+F10 rxvt", "\x1b[34~", "5D00/02"},
    {"Shift+F12 rxvt", "\x1b[24$", "8800/02"},
    {"Ctrl+F1 rxvt", "\x1b[11^", "5E00/04"},
    {"Alt+F1 rxvt", "\x1b\x1b[11~", "6800/08"},
    {"Alt+Up rxvt", "\x1b\x1b[A", "9800/08"},
    // cursor and editing keys, normal and application modes
    {"Up", "\x1b[A", "4800/00"},
    {"Up application", "\x1bOA", "4800/00"},
    {"Down", "\x1b[B", "5000/00"},
    {"Left", "\x1b[D", "4B00/00"},
    {"Right", "\x1b[C", "4D00/00"},
    {"Home xterm", "\x1b[H", "4700/00"},
    {"Home VT220", "\x1b[1~", "4700/00"},
    {"Home rxvt", "\x1b[7~", "4700/00"},
    {"End", "\x1b[F", "4F00/00"},
    {"End VT220", "\x1b[4~", "4F00/00"},
    {"Ins", "\x1b[2~", "5200/00"},
    {"Del", "\x1b[3~", "5300/00"},
    {"PgUp", "\x1b[5~", "4900/00"},
    {"PgDn", "\x1b[6~", "5100/00"},
    {"Ctrl+Up", "\x1b[1;5A", "8D00/04"},
    {"Ctrl+PgDn", "\x1b[6;5~", "7600/04"},
    {"Alt+Del", "\x1b[3;3~", "A300/08"},
    {"Shift+Tab", "\x1b[Z", "0F00/02"},
    {"keypad Enter", "\x1bOM", "1C0D/00"},
    {"keypad minus", "\x1bOm", "0C2D/00"},
    // characters of the PC set typed on a UTF-8 terminal
    {"degree sign", "\xc2\xb0", "00F8/00"},
    {"u umlaut", "\xc3\xbc", "0081/00"},
};

TEST(KeyDecoder, DecodesTheTerminalFormsOfEveryKey) {
  for (const Case& c : kCases) {
    // Comparing with a list of one also fails when a sequence yields its key and then leaves stray
    // bytes that decode as further keys.
    EXPECT_EQ(decode(c.bytes), std::vector<std::string>{c.expected}) << c.what;
  }
}

TEST(KeyDecoder, ModifiedFunctionKeysAgreeWithTheKeyNames) {
  const char* finals = "PQRS";
  for (int n = 1; n <= 4; ++n) {
    for (const char* mod : {"S-", "C-", "M-"}) {
      // The xterm modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4, hence 2, 3 and 5. Ctrl+F2
      // becomes Esc [1;5Q, which must decode to the same key that key_from_name gives for "C-F2".
      int param = mod[0] == 'S' ? 2 : mod[0] == 'M' ? 3 : 5;
      std::string seq = "\x1b[1;" + std::to_string(param) + finals[n - 1];
      auto expected = key_from_name(std::string(mod) + "F" + std::to_string(n));
      ASSERT_TRUE(expected);
      EXPECT_EQ(decode(seq), std::vector<std::string>{word(*expected)}) << mod << "F" << n;
    }
  }
  // Listed rather than computed, because the numbers skip 16 and 22. Index 6 stands for F11, so
  // Shift+F11 is sent as Esc [23;2~.
  const int tilde[] = {15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 8; ++i) {
    int n = i + 5;
    for (const char* mod : {"S-", "C-", "M-"}) {
      int param = mod[0] == 'S' ? 2 : mod[0] == 'M' ? 3 : 5;
      std::string seq = "\x1b[" + std::to_string(tilde[i]) + ";" + std::to_string(param) + "~";
      auto expected = key_from_name(std::string(mod) + "F" + std::to_string(n));
      ASSERT_TRUE(expected);
      EXPECT_EQ(decode(seq), std::vector<std::string>{word(*expected)}) << mod << "F" << n;
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeOut) {
  KeyDecoder d;
  d.feed("\x1b", 10.0);
  // Halfway through the time-out the Esc may still begin a sequence, so no key is given yet, and
  // deadline tells the caller when to ask again.
  EXPECT_FALSE(d.next(10.0 + KeyDecoder::kEscapeTimeout / 2));
  ASSERT_TRUE(d.deadline());
  EXPECT_DOUBLE_EQ(*d.deadline(), 10.0 + KeyDecoder::kEscapeTimeout);
  // Asking at exactly the deadline is late enough; the Esc does not need a moment more.
  auto k = d.next(10.0 + KeyDecoder::kEscapeTimeout);
  ASSERT_TRUE(k);
  EXPECT_EQ(word(*k), "011B/00");
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, EscFollowedInTimeIsAltOrASequence) {
  KeyDecoder d;
  d.feed("\x1b", 0.0);
  // The times in this test are fixed numbers, so it needs a kEscapeTimeout above 0.01.
  EXPECT_FALSE(d.next(0.01));
  d.feed("r", 0.02);
  auto k = d.next(0.02);
  ASSERT_TRUE(k);
  EXPECT_EQ(word(*k), "1300/08");

  // A sequence split across reads
  d.feed("\x1b[1;", 1.0);
  // The parameters received so far are kept between calls, and the missing "2P" completes them to
  // Shift+F1.
  EXPECT_FALSE(d.next(1.01));
  d.feed("2P", 1.02);
  k = d.next(1.02);
  ASSERT_TRUE(k);
  EXPECT_EQ(word(*k), "5400/02");
}

TEST(KeyDecoder, EscAfterTheTimeOutStaysAKeyOfItsOwn) {
  KeyDecoder d;
  d.feed("\x1b", 0.0);
  // Asking at 0.1 takes the Esc out as a key, which needs a kEscapeTimeout of at most 0.1. The "r"
  // that follows then has nothing to combine with: 1372/00 is the plain letter, where Alt+R would
  // be 1300/08.
  auto esc = d.next(0.1);
  ASSERT_TRUE(esc);
  EXPECT_EQ(word(*esc), "011B/00");
  d.feed("r", 0.2);
  auto r = d.next(0.2);
  ASSERT_TRUE(r);
  EXPECT_EQ(word(*r), "1372/00");
}

TEST(KeyDecoder, PrefixesThatEndWithoutASequence) {
  // Two Escs could also open an Alt form such as Esc Esc [A, so they become two separate keys only
  // once the time has run out.
  EXPECT_EQ(decode("\x1b\x1b"), (std::vector<std::string>{"011B/00", "011B/00"}));
  EXPECT_EQ(decode("\x1b["), (std::vector<std::string>{"1A00/08"}));  // Alt+[
  EXPECT_EQ(decode("\x1bO"), (std::vector<std::string>{"1800/08"}));  // Alt+O
  // Unlike a bare Esc [, a sequence that already has parameters is dropped whole; its digits must
  // not turn up as typed keys.
  EXPECT_EQ(decode("\x1b[1;"), (std::vector<std::string>{}));         // a broken sequence
}

// Each input ends in an ordinary letter, which has to come out alone: that shows the decoder
// dropped exactly the unusable bytes and neither swallowed the letter nor stayed inside a
// sequence.
TEST(KeyDecoder, SkipsWhatIsNoKeyAndGoesOn) {
  // unknown CSI, private CSI, focus report, a character outside the PC set, a stray byte
  EXPECT_EQ(decode("\x1b[99~a"), (std::vector<std::string>{"1E61/00"}));
  EXPECT_EQ(decode("\x1b[?1;2cb"), (std::vector<std::string>{"3062/00"}));
  EXPECT_EQ(decode("\x1b[Ic"), (std::vector<std::string>{"2E63/00"}));
  // The literal is split because a hex escape takes in every hex digit after it, and "d" would be
  // read as part of \xac.
  EXPECT_EQ(decode("\xe2\x82\xac" "d"), (std::vector<std::string>{"2064/00"}));
  EXPECT_EQ(decode("\x80\xff" "e"), (std::vector<std::string>{"1265/00"}));
  // an endless parameter string is dropped, not kept growing
  EXPECT_EQ(decode("\x1b[" + std::string(100, '1') + "~f"), (std::vector<std::string>{"2166/00"}));
  // several keys in one read
  EXPECT_EQ(decode("q\x1b[A\x1bOP\r"),
            (std::vector<std::string>{"1071/00", "4800/00", "3B00/00", "1C0D/00"}));
}

TEST(KeyDecoder, TheTerminalsEraseCharacterIsBackspace) {
  KeyDecoder d;
  d.set_erase_char(0x15);  // a terminal whose erase key sends Ctrl+U
  d.feed("\x15\x7f\x08", 0.0);
  // Setting an erase character adds to the usual two: 0x15, DEL and BS all give Backspace, and
  // 0x15 no longer gives Ctrl+U.
  for (int i = 0; i < 3; ++i) {
    auto k = d.next(1.0);
    ASSERT_TRUE(k);
    EXPECT_EQ(word(*k), "0E08/00");
  }
}

TEST(KeyDecoder, DescribedSequencesComeFirstAndWaitForTheirEnd) {
  KeyDecoder d;
  // Begins like the Linux console form Esc [[ plus a letter, so a decoder that tried its built-in
  // forms first would finish at the Z and leave the 1 as a key.
  d.add_sequence("\x1b[[Z1", function_key(5, 0));
  d.add_sequence("x", function_key(6, 0));      // ignored: not an escape sequence
  d.feed("\x1b[[Z", 0.0);
  EXPECT_FALSE(d.next(0.01));  // could still become the described sequence
  d.feed("1", 0.02);
  auto k = d.next(0.02);
  ASSERT_TRUE(k);
  EXPECT_EQ(word(*k), "3F00/00");
  d.feed("x", 0.03);
  k = d.next(0.03);
  ASSERT_TRUE(k);
  // 2D78/00 is the letter x itself; had the rejected description been stored, F6 would come out as
  // 4000/00.
  EXPECT_EQ(word(*k), "2D78/00");
}

}  // namespace
