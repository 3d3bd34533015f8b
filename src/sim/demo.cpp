#include "sim/demo.h"

#include <ctime>

DemoReceiver::~DemoReceiver() { stop_demo_receiver(*this); }

namespace {

SimOptions receiver_of(ProtocolMode protocol) {
  SimOptions o;
  o.family = is_korvane_protocol(protocol) ? SimFamily::Korvane : SimFamily::Talvex;
  o.format = is_nmea_protocol(protocol) ? SimFormat::Nmea : SimFormat::Binary;
  return o;
}

}  // namespace

bool demo_plays(ProtocolMode protocol) { return sim_supports(receiver_of(protocol)); }

SimOptions demo_sim_options(ProtocolMode protocol) {
  SimOptions o = receiver_of(demo_plays(protocol) ? protocol : TalvexBinary);
  o.start_unix_seconds = static_cast<double>(std::time(nullptr));
  return o;
}

std::string open_demo_line(DemoReceiver& demo) {
  stop_demo_receiver(demo);
  if (open_pty_pair(demo.pty) != 0) return {};
  return demo.pty.slave_path;
}

int start_demo_output(DemoReceiver& demo, const SimOptions& options) {
  stop_sim_pump(demo.pump);
  return start_sim_pump(demo.pump, options, demo.pty.master, demo.pty.master,
                        [&demo] { discard_unread_output(demo.pty); });
}

std::string start_demo_receiver(DemoReceiver& demo, const SimOptions& options) {
  std::string path = open_demo_line(demo);
  if (path.empty()) return {};
  if (start_demo_output(demo, options) != 0) {
    close_pty_pair(demo.pty);
    return {};
  }
  return path;
}

void stop_demo_receiver(DemoReceiver& demo) {
  stop_sim_pump(demo.pump);
  close_pty_pair(demo.pty);
}
