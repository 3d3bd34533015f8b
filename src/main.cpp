// The vestor program: builds the host for a real terminal and serial devices and runs the
// program on it, or the key test mode with --keytest. With --demo the GPS port is the
// built-in receiver simulator on a pseudo-terminal, so the program runs with no hardware.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/headless_host.h"
#include "host/host.h"
#include "host/line_mode_presenter.h"
#include "host/net/network_serial_host.h"
#include "host/net/posix_stream_share.h"
#include "host/posix_serial.h"
#include "host/terminal/key_test.h"
#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_keyboard.h"
#include "host/terminal/terminal_presenter.h"
#include "report/report_command.h"
#include "shell/batch_xtract.h"
#include "shell/main_loop.h"
#include "shell/ttff_test.h"
#include "sim/demo.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back("vestor");
  // The batch extraction needs no terminal at all.
  if (is_batch_extraction(args)) return run_batch_extraction(args);
  if (is_accuracy_report(args)) return run_accuracy_report(args, stdout, stderr);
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
    demo_device = open_demo_line(demo);
    if (demo_device.empty()) {
      std::fputs("vestor: cannot create a pseudo-terminal for the demo receiver\n", stderr);
      return 1;
    }
  }

  // The receiver starts once the program knows its protocol (settings, then -C).
  auto start_demo = [&demo, &demo_options](ProtocolMode protocol) {
    select_demo_receiver(protocol, demo_options);
    if (start_demo_output(demo, demo_options) != 0)
      std::fputs("vestor: cannot start the demo receiver\n", stderr);
  };
  std::function<void(ProtocolMode)> demo_starter =
      demo_device.empty() ? std::function<void(ProtocolMode)>{} : start_demo;

  TextScreen screen;
  RealClock clock;
  if (is_ttff_test(args)) {  // live ports, but no full screen
    LineModePresenter line_mode;
    NoKeyboard no_keys;
    PosixSerialHost devices(line_mode);
    Host host{screen, no_keys, clock, devices, line_mode, ""};
    return run_ttff_test(host, args, demo_device, demo_starter);
  }
  TerminalPresenter presenter(input);
  TerminalKeyboard keyboard(input);
  // A prompt waits inside the keyboard: the screen it shows follows the window's size there.
  keyboard.on_wait([&presenter, &screen] { presenter.present(screen); });
  PosixSerialHost devices(presenter);
  NetworkSerialHost serial(devices, presenter);
  Host host{screen, keyboard, clock, serial, presenter, ""};

  // The share is the host's: made before the screen is taken, so that a port that cannot be
  // listened on ends the program with a message, and its place is printed where it stays
  // readable after the program ends.
  std::unique_ptr<PosixStreamShare> share;
  auto share_arg = std::find_if(args.begin() + 1, args.end(),
                                [](const std::string& a) { return a.starts_with("--share="); });
  ShareUrl share_url;
  std::string error;
  if (share_arg != args.end() && parse_share(share_arg->substr(8), share_url, error)) {
    bool commands = std::find(args.begin() + 1, args.end(), "--share-commands") != args.end();
    share = std::make_unique<PosixStreamShare>(presenter, share_url, commands);
    if (!share->start(error)) {
      std::fprintf(stderr, "vestor: %s: %s\n", share_arg->c_str(), error.c_str());
      return 1;
    }
    std::fprintf(stderr, "vestor: the receiver's stream is shared on %s\n",
                 share->where().c_str());
    host.share = share.get();
  }
  int status = run_program(host, args, demo_device, demo_starter);
  presenter.end();
  return status;
}
