#include "shell/main_loop.h"

#include "serial/uart.h"
#include "vestor.h"

int startup(Vestor& v, const std::vector<std::string>& args) {
  (void)args;
  v.host.screen.clear();
  v.host.screen.set_cursor_shape(kCursorHidden);
  return 0;
}

bool main_loop_pass(Vestor& v) {
  if (!v.host.keyboard.key_waiting()) return false;
  KeyEvent k = v.host.keyboard.read_key();
  if (k.scan_code == 0x10) v.shell.quit = true;
  return true;
}

void run_main_loop(Vestor& v) {
  while (!v.shell.quit) {
    if (!main_loop_pass(v)) {
      v.host.presenter.present(v.host.screen);
      v.host.presenter.wait_for_input(0.05);
    }
  }
}

void shutdown(Vestor& v) {
  close_gps_port(v);
  close_rtcm_port(v);
  v.host.screen.set_cursor_shape(kCursorUnderline);
}

int run_program(Host& host, const std::vector<std::string>& args) {
  Vestor v(host);
  int status = startup(v, args);
  if (status != 0) return status;
  run_main_loop(v);
  shutdown(v);
  return 0;
}
