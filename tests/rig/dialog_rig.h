// A rig started in one protocol for driving the receiver dialogs: a key, then its answers in
// order; what was sent is read with take_sent_gps.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "rig/frames.h"
#include "rig/rig.h"

struct DialogRig : Rig {
  explicit DialogRig(const char* protocol_option = "-C1TB") {
    start({protocol_option});
    run();
    take_sent_gps();
  }
  // Presses the key and answers its questions in order ("Esc" cancels one; "" takes the
  // default).
  void dialog(const char* key, const std::vector<std::string>& answers) {
    press(key);
    for (const std::string& a : answers) {
      if (a == "Esc")
        press_in_prompt("Esc");
      else
        answer(a);
    }
    run();
  }
};

// A TALVEX command frame as the program sends it.
inline std::vector<uint8_t> command_frame(uint16_t number, std::vector<uint16_t> data = {},
                                          uint16_t flags = 0x0700) {
  return encode_binary_frame(number, flags, data);
}

// A prompt-line text as the 78 columns of the line show it.
inline std::string prompt_line_text(const std::string& text) {
  std::string line = text;
  line.resize(78, ' ');
  return line;
}

// One dialog of a table: the key, its answers, the bytes it sends (empty: nothing) and the
// prompt line afterwards (nullptr: not checked).
struct SentCase {
  const char* key;
  std::vector<std::string> answers;
  std::vector<uint8_t> sent;
  const char* prompt;
};

// Runs each case in a fresh program started in `protocol` and compares the frames sent word
// for word.
inline void expect_sent(const char* protocol, std::span<const SentCase> cases) {
  for (const SentCase& c : cases) {
    SCOPED_TRACE(std::string(protocol) + " " + c.key + " " +
                 (c.answers.empty() ? "" : c.answers[0]) + " " +
                 (c.answers.size() > 1 ? c.answers[1] : ""));
    DialogRig rig(protocol);
    rig.dialog(c.key, c.answers);
    EXPECT_EQ(frame_words(rig.take_sent_gps()), frame_words(c.sent));
    if (c.prompt != nullptr) {
      EXPECT_EQ(rig.text(43, 1, 78), prompt_line_text(c.prompt));
    }
  }
}
