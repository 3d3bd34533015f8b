// Sending a file (Alt+S, Shift+F7): every byte as it stands in the file, refusals, and Esc.
#include "files/send_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rig/rig.h"

namespace {

// Starts the program and discards what it sent to the receiver while starting, so that sent()
// returns only bytes the test itself caused.
struct SendRig : Rig {
  SendRig() {
    start();
    run();
    take_sent_gps();
  }
  std::string sent() {
    std::vector<uint8_t> b = take_sent_gps();
    return std::string(b.begin(), b.end());
  }
};

// The tail repeats CR, LF, 0x1A and NUL with text after them, to show that none of them ends or
// alters the file. Its length, 9, is given because the NUL would otherwise cut the literal short.
std::string every_byte() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s + std::string("\r\n\x1A\0 tail", 9);
}

}  // namespace

TEST(SendFile, EveryByteGoesOutInOrder) {
  for (const char* key : {"M-s", "S-F7"}) {
    SendRig rig;
    rig.write_file("bytes.bin", every_byte());
    rig.press(key);
    rig.answer("bytes.bin");
    rig.run();
    EXPECT_EQ(rig.sent(), every_byte()) << key;
    EXPECT_EQ(rig.text(43, 1, 10), "FILE SENT ") << key;
  }
}

TEST(SendFile, SendingFileIsOnTheDisplayWhileTheBytesGo) {
  SendRig rig;
  rig.write_file("long.bin", std::string(1000, 'x'));
  rig.press("M-s");
  rig.answer("long.bin");
  rig.run();
  const auto& shown = rig.presenter.presented_prompts;
  // The earlier prompts are searched because the row holds the final message once the run is over.
  EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                         [](const std::string& line) { return line.rfind("SENDING FILE ", 0) == 0; }),
            shown.end());
  EXPECT_EQ(rig.sent(), std::string(1000, 'x'));
}

TEST(SendFile, MissingFileAndCancelSendNothing) {
  SendRig rig;
  int bells = rig.screen.bell_count();
  rig.press("M-s");
  rig.answer("no-such-file.bin");
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 25), "COULDN'T OPEN SEND FILE! ");
  EXPECT_EQ(rig.screen.bell_count(), bells + 1);
  EXPECT_TRUE(rig.sent().empty());

  rig.press("M-s");
  // Esc here answers the file name question, before any file is opened.
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_TRUE(rig.sent().empty());

  // A folder opens but cannot be read.
  rig.press("M-s");
  rig.answer(".");
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 24), "COULDN'T READ SEND FILE!");
}

TEST(SendFile, EscStopsAfterTheByteBeingSentAndOtherKeysAreLost) {
  SendRig rig;
  rig.write_file("long.bin", std::string(1000, 'x'));
  rig.press("M-s");
  rig.answer("long.bin");
  rig.press("p");    // read after the first byte and discarded
  rig.press("Esc");  // read after the second
  rig.run();
  // One key is read after each byte: the first x is followed by p and the second by Esc, so 998 of
  // the 1000 bytes are never sent.
  EXPECT_EQ(rig.sent(), "xx");
  EXPECT_EQ(rig.text(43, 1, 17), "SEND INTERRUPTED ");
  EXPECT_FALSE(rig.v.shell.pause);  // the P did not reach the dispatcher
}

TEST(SendFile, ShiftF7OnlyInTalvexBinary) {
  SendRig rig;
  rig.v.shell.protocol = KorvaneBinary;
  // The file exists and could be sent, so the protocol alone accounts for the refusal. No name is
  // answered, as the key is turned down before the question.
  rig.write_file("bytes.bin", "abc");
  rig.press("S-F7");
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
  EXPECT_TRUE(rig.sent().empty());
}
