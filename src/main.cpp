// The vestor program: builds the host for a real terminal and serial devices and runs the
// program on it, or the key test mode with --keytest. With --demo the GPS port is the
// built-in receiver simulator on a pseudo-terminal, so the program runs with no hardware.
#include <algorithm>
#include <cstdio>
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
#include "sim/demo.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back("vestor");
  TerminalInput input;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--keytest") return run_key_test(input);
  }

  DemoReceiver demo;  // stopped by its destructor on every way out of main
  std::string demo_device;
  SimOptions demo_options = demo_sim_options();
  if (!take_demo_options(args, demo_options)) {
    std::fputs("vestor: --demo-lose-fix=SECONDS takes a number of seconds above 0\n", stderr);
    return 2;
  }
  auto demo_arg = std::find(args.begin() + 1, args.end(), "--demo");
  if (demo_arg != args.end()) {
    args.erase(demo_arg);
    select_demo_receiver(args, demo_options);
    demo_device = start_demo_receiver(demo, demo_options);
    if (demo_device.empty()) {
      std::fputs("vestor: cannot create a pseudo-terminal for the demo receiver\n", stderr);
      return 1;
    }
  }

  TextScreen screen;
  RealClock clock;
  TerminalPresenter presenter(input);
  TerminalKeyboard keyboard(input);
  PosixSerialHost serial(presenter);
  Host host{screen, keyboard, clock, serial, presenter, ""};
  int status = run_program(host, args, demo_device);
  presenter.end();
  return status;
}
