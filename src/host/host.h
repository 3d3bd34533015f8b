// The platform services the program reaches: the text screen model, keys, time, the serial
// devices, where files live, and the display that mirrors the screen. The program gets one
// Host; tests build one from fakes (see the rig).
#pragma once

#include <string>

#include "host/clock.h"
#include "host/keyboard.h"
#include "host/serial_host.h"
#include "host/stream_share.h"
#include "host/text_screen.h"

struct TerminalSize {
  int rows = kScreenRows;
  int cols = kScreenCols;
};

// Mirrors the screen model onto a real display and waits for input. The headless rig's
// version does nothing but count.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Whether the display can be taken over at all; asked before the program writes anything,
  // so that a run that cannot show its screen leaves no file behind. False with the reason.
  virtual bool can_begin(std::string& why) {
    (void)why;
    return true;
  }
  // Takes over the display for the 80 x 43 screen (start-up step 4); the terminal's own
  // state is restored by end(), which every way out of the program must reach.
  virtual void begin() {}
  virtual void end() {}
  // Brings the display up to date with the screen model (only what changed).
  virtual void present(const TextScreen& screen) = 0;
  // Waits up to `seconds` for a key or a received byte; returns early when either arrives.
  virtual void wait_for_input(double seconds) = 0;
  // Wakes a wait_for_input in progress (called by the serial readers when a byte arrives).
  virtual void wake() = 0;
  // True once the user or the system asked the program to end (Ctrl+C, SIGINT, SIGTERM,
  // SIGHUP): the main loop then quits through its normal shut-down.
  virtual bool stop_requested() { return false; }
  // The display's size, rows and columns; one that shows only the screen is 80 x 43. The
  // screen model's side area is drawn on what lies outside the screen.
  virtual TerminalSize terminal_size() { return {}; }
};

struct Host {
  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  SerialHost& serial;
  Presenter& presenter;
  std::string work_dir;  // folder of the settings and data files; empty for the current folder
  StreamShare* share = nullptr;  // the receiver's stream shared with other programs, if asked
};
