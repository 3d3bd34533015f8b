// The real terminal as the program's display: mirrors the 80 x 43 screen model onto the
// terminal with the PC character set and colours, sends only what changed, rings the bell,
// shows the cursor as the model asks, and shows a notice instead of a garbled screen while
// the terminal is smaller than 80 x 43. On a larger terminal it also draws the model's side
// area, the cells right of and below the screen. Taking the terminal over also puts it in raw mode and
// installs the handlers that give it back on every way out (see terminal_guard.h).
#pragma once

#include <memory>

#include "host/host.h"
#include "host/terminal/terminal_input.h"

class TerminalPresenter final : public Presenter {
 public:
  explicit TerminalPresenter(TerminalInput& input);
  ~TerminalPresenter() override;

  // Standard output is a terminal whose type is known and can place the cursor.
  bool can_begin(std::string& why) override;
  // Takes the terminal over. When it cannot (output is not a terminal, or the terminal type
  // is unknown) a message goes to standard error and a stop is requested.
  void begin() override;
  // Gives the terminal back as it was; harmless when not taken.
  void end() override;
  // Draws the changes since the last call (taking the terminal over first if needed).
  void present(const TextScreen& screen) override;
  void wait_for_input(double seconds) override { input_.wait(seconds); }
  void wake() override { input_.wake(); }
  bool stop_requested() override { return input_.stop_requested(); }
  TerminalSize terminal_size() override;

  // False once begin() has failed.
  bool usable() const;

 private:
  struct Impl;
  TerminalInput& input_;
  std::unique_ptr<Impl> impl_;
};
