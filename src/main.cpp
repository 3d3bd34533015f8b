// The vestor program: builds the host for a real terminal and serial devices and runs the
// program on it, or the key test mode with --keytest.
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/host.h"
#include "host/posix_serial.h"
#include "host/terminal/key_test.h"
#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_keyboard.h"
#include "host/terminal/terminal_presenter.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  TerminalInput input;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--keytest") return run_key_test(input);
  }

  TextScreen screen;
  RealClock clock;
  TerminalPresenter presenter(input);
  TerminalKeyboard keyboard(input);
  PosixSerialHost serial(presenter);
  Host host{screen, keyboard, clock, serial, presenter, ""};
  int status = run_program(host, args);
  presenter.end();
  return status;
}
