// The headless rig: a whole program with a fake screen, scripted keys, a fake clock and
// loop-back serial ports, in a temporary working folder. Tests press keys, feed receiver
// bytes, run main-loop passes and read back the screen, the bytes sent and the files written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "rig/fakes.h"
#include "vestor.h"

class Rig {
 public:
  Rig();
  // A rig whose program reaches its ports through `ports` (for instance network sources in
  // front of loop-back ports) instead of the rig's own loop-back ports.
  explicit Rig(SerialHost& ports);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Runs start-up with these arguments (the program name is added). Returns its status.
  int start(std::vector<std::string> args = {});

  // Queues a key by name ("F1", "S-F1", "C-F1", "M-F1", "M-r", "C-s", "Esc", "q", ...).
  void press(std::string_view key_name);
  // Queues the keys that type a text, character by character, as typed once a prompt is
  // shown (a prompt's discarding of type-ahead keys does not take them).
  void type(std::string_view text);
  // Queues the text and Enter, typed once a prompt is shown.
  void answer(std::string_view text);
  // Queues a key by name typed once a prompt is shown ("Esc", "BSpace", "Enter", ...).
  void press_in_prompt(std::string_view key_name);

  void feed_gps(const std::vector<uint8_t>& bytes);
  void feed_rtcm(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> take_sent_gps();

  // Runs main-loop passes until the key queue is empty and a pass finds nothing to do, or the
  // program quits. Returns the number of passes run.
  int run(int max_passes = 1000000);

  // Screen reading, rows and columns from 1.
  std::string text(int row, int col, int len) const;
  std::string row(int row) const;
  // The whole screen, one line per row, for failure messages.
  std::string dump() const;
  const ScreenCell& cell(int row, int col) const { return screen.cell(row, col); }

  // Files in the working folder.
  std::string path(std::string_view name) const;
  std::string read_file(std::string_view name) const;
  void write_file(std::string_view name, std::string_view content) const;
  bool file_exists(std::string_view name) const;

  TextScreen screen;
  ScriptedKeyboard keys;
  FakeClock clock;
  LoopbackSerial serial;
  NullPresenter presenter;
  std::string dir;
  Host host;
  Vestor v;
};
