#include "sim/demo.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

DemoReceiver::~DemoReceiver() { stop_demo_receiver(*this); }

SimOptions demo_sim_options() {
  SimOptions o;
  o.start_unix_seconds = static_cast<double>(std::time(nullptr));
  return o;
}

void select_demo_receiver(const std::vector<std::string>& args, SimOptions& options) {
  SimOptions o = options;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 5 || a[0] != '-' || std::toupper(static_cast<unsigned char>(a[1])) != 'C')
      continue;
    int family = std::toupper(static_cast<unsigned char>(a[3]));
    int format = std::toupper(static_cast<unsigned char>(a[4]));
    if ((family != 'K' && family != 'T') || (format != 'B' && format != 'N')) continue;
    o.family = family == 'K' ? SimFamily::Korvane : SimFamily::Talvex;
    o.format = format == 'B' ? SimFormat::Binary : SimFormat::Nmea;
  }
  if (sim_supports(o)) options = o;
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
    if (end == text || *end != '\0' || !(seconds > 0.0) || seconds > 1.0e6) return false;
    options.lose_fix_after = seconds;
    it = args.erase(it);
  }
  return true;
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
