/*
 * Runs the simulated receiver on the master side of a pseudo-terminal and hands out the slave's
 * path. The pump needs an open master, so open_demo_line comes before start_demo_output;
 * start_demo_receiver does both. The pump and the pair live in the caller's DemoReceiver, which
 * cannot be copied and stops both when destroyed.
 */
#include "sim/demo.h"

#include <cstdlib>
#include <ctime>

DemoReceiver::~DemoReceiver() { stop_demo_receiver(*this); }

SimOptions demo_sim_options() {
  SimOptions o;
  o.start_unix_seconds = static_cast<double>(std::time(nullptr));
  return o;
}

namespace {

SimOptions receiver_of(ProtocolMode protocol, SimOptions o) {
  o.family = is_korvane_protocol(protocol) ? SimFamily::Korvane : SimFamily::Talvex;
  o.format = is_nmea_protocol(protocol) ? SimFormat::Nmea : SimFormat::Binary;
  return o;
}

}  // namespace

bool demo_plays(ProtocolMode protocol) { return sim_supports(receiver_of(protocol, {})); }

void select_demo_receiver(ProtocolMode protocol, SimOptions& options) {
  if (demo_plays(protocol)) options = receiver_of(protocol, options);
}

bool take_demo_options(std::vector<std::string>& args, SimOptions& options) {
  static const std::string kLoseFix = "--demo-lose-fix=";
  for (auto it = args.begin(); it != args.end();) {
    if (it->compare(0, kLoseFix.size(), kLoseFix) != 0) {
      ++it;
      continue;
    }
    const char* text = it->c_str() + kLoseFix.size();
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    // The negated comparison also refuses NaN. "5s" fails because `end` stops at the "s", and an
    // empty value because nothing was read.
    if (end == text || *end != '\0' || !(seconds > 0.0) || seconds > 1.0e6) return false;
    options.lose_fix_after = seconds;
    it = args.erase(it);
  }
  return true;
}

std::string open_demo_line(DemoReceiver& demo) {
  stop_demo_receiver(demo);
  if (open_pty_pair(demo.pty) != 0) return {};
  return demo.pty.slave_path;
}

int start_demo_output(DemoReceiver& demo, const SimOptions& options) {
  // Ends a pump that is still running, so the output can be restarted with other options on the
  // same open line.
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
  // The pump works on the master, so it stops before the pair is closed.
  stop_sim_pump(demo.pump);
  close_pty_pair(demo.pty);
}
