#include "sim/demo.h"

#include <ctime>

DemoReceiver::~DemoReceiver() { stop_demo_receiver(*this); }

SimOptions demo_sim_options() {
  SimOptions o;
  o.start_unix_seconds = static_cast<double>(std::time(nullptr));
  return o;
}

std::string start_demo_receiver(DemoReceiver& demo, const SimOptions& options) {
  stop_demo_receiver(demo);
  if (open_pty_pair(demo.pty) != 0) return {};
  if (start_sim_pump(demo.pump, options, demo.pty.master, demo.pty.master,
                     [&demo] { discard_unread_output(demo.pty); }) != 0) {
    close_pty_pair(demo.pty);
    return {};
  }
  return demo.pty.slave_path;
}

void stop_demo_receiver(DemoReceiver& demo) {
  stop_sim_pump(demo.pump);
  close_pty_pair(demo.pty);
}
