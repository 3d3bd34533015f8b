// A rig started in one protocol for driving the receiver dialogs: a key, then its answers in
// order; what was sent is read with take_sent_gps.
#pragma once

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
