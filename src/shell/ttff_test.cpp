#include "shell/ttff_test.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "control/start_kinds.h"
#include "dispatch/frame_collector.h"
#include "host/file_replace.h"
#include "host/headless_host.h"
#include "nmea/nmea_collector.h"
#include "report/ttff_summary.h"
#include "serial/uart.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shown/current_fix.h"
#include "vestor.h"

namespace {

constexpr double kDefaultTimeout = 300.0;
constexpr double kPortWait = 5.0;           // seconds the GPS port has to answer
constexpr double kProgressSeconds = 0.25;
constexpr double kIdleWait = 0.01;          // a pass that found nothing waits this for a byte
constexpr const char* kResultFile = "TTFF.TXT";

struct TtffArgs {
  int starts = 0;
  std::string kind;
  double timeout = kDefaultTimeout;
  std::vector<std::string> program_args{"vestor"};  // the rest, for start-up
};

int usage_error(const std::string& what) {
  std::fprintf(stderr,
               "vestor: %s\nUsage: vestor --ttff=N [--start=KIND] [--timeout=SECONDS] "
               "[-C...] [-R...]\n",
               what.c_str());
  return 2;
}

bool positive_number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == 0 && value > 0 && value < 1e7;
}

// kRunProgram, or the exit status of a run that ends here.
int parse(const std::vector<std::string>& args, TtffArgs& a) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    double value = 0;
    if (arg.starts_with("--ttff=")) {
      if (!positive_number(arg.substr(7), value) || value != static_cast<int>(value))
        return usage_error("--ttff takes a number of starts, 1 or more");
      a.starts = static_cast<int>(value);
    } else if (arg.starts_with("--start=")) {
      a.kind = arg.substr(8);
    } else if (arg.starts_with("--timeout=")) {
      if (!positive_number(arg.substr(10), value))
        return usage_error("--timeout takes a number of seconds above 0");
      a.timeout = value;
    } else {
      a.program_args.push_back(arg);
    }
  }
  std::string out, err;
  const int status = check_long_options(a.program_args, out, err);
  if (status != kRunProgram) {
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;  // --help or --version: 0, having said what was asked
  }
  return kRunProgram;
}

struct Run {
  Vestor& v;
  const TtffArgs& a;
  bool progress = standard_output_is_terminal();
  size_t progress_length = 0;
};

double now(const Run& r) { return r.v.host.clock.wall_seconds(); }

void clear_progress(Run& r) {
  if (r.progress_length == 0) return;
  std::printf("\r%*s\r", static_cast<int>(r.progress_length), "");
  r.progress_length = 0;
}

void show_progress(Run& r, int number, const char* kind, double seconds) {
  char line[96];
  int n = std::snprintf(line, sizeof line, "start %d/%d (%s): %.1f s", number, r.a.starts, kind,
                        seconds);
  std::printf("\r%s", line);
  std::fflush(stdout);
  r.progress_length = static_cast<size_t>(n);
}

// Runs passes until the GPS port answers; false when it does not within kPortWait.
bool wait_for_port(Run& r) {
  const double start = now(r);
  while (!r.v.host.serial.answering(PortSlot::Gps)) {
    if (now(r) - start > kPortWait || r.v.host.presenter.stop_requested()) return false;
    if (!main_loop_pass(r.v)) r.v.host.presenter.wait_for_input(kIdleWait);
  }
  return true;
}

// Runs passes until the receiver reports a fix, so that the first start begins from a
// navigating receiver (every report before its command is then a fix). False when none came
// within the time-out or the test was stopped.
bool wait_for_fix(Run& r) {
  const double start = now(r);
  uint32_t reports = r.v.net.fix_reports;
  while (now(r) - start <= r.a.timeout && !r.v.host.presenter.stop_requested()) {
    const bool busy = main_loop_pass(r.v);
    if (r.v.net.fix_reports != reports) {
      reports = r.v.net.fix_reports;
      if (current_fix(r.v).valid) return true;
    }
    if (!busy) r.v.host.presenter.wait_for_input(kIdleWait);
  }
  return false;
}

enum class StartEnd { Fixed, TimedOut, Stopped };

// One start: the command, then passes until its first fix. What the ring held from before the
// command is dropped, as after every restart of the program.
StartEnd one_start(Run& r, const StartKind& kind, TtffStart& result) {
  Vestor& v = r.v;
  kind.send(v);
  const double sent = now(r);
  gps_ring_flush(v);
  reset_frame_collector(v);
  reset_nmea_collector(v);
  uint32_t reports = v.net.fix_reports;
  bool seen_no_fix = false;
  double last_progress = -1.0;
  for (;;) {
    if (v.host.presenter.stop_requested()) return StartEnd::Stopped;
    const bool busy = main_loop_pass(v);
    const double t = now(r);
    if (v.net.fix_reports != reports) {
      reports = v.net.fix_reports;
      const CurrentFix fix = current_fix(v);
      if (!fix.valid) {
        seen_no_fix = true;
      } else if (seen_no_fix) {
        result.fixed = true;
        result.seconds = t - sent;
        result.latitude = fix.latitude;
        result.longitude = fix.longitude;
        result.altitude = fix.altitude;
        result.satellites = fix.satellites;
        return StartEnd::Fixed;
      }
    }
    if (t - sent > r.a.timeout) return StartEnd::TimedOut;
    if (r.progress && t - last_progress >= kProgressSeconds) {
      show_progress(r, result.number, kind.name, t - sent);
      last_progress = t;
    }
    if (!busy) v.host.presenter.wait_for_input(kIdleWait);
  }
}

}  // namespace

bool is_ttff_test(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i].starts_with("--ttff=")) return true;
  return false;
}

int run_ttff_test(Host& host, const std::vector<std::string>& args,
                  const std::string& demo_device,
                  const std::function<void(ProtocolMode)>& start_demo) {
  TtffArgs a;
  if (int status = parse(args, a); status != kRunProgram) return status;
  auto v = std::make_unique<Vestor>(host);
  v->serial.demo_gps_device = demo_device;
  if (startup(*v, a.program_args) != 0) {
    std::fputs(v->shell.console_text.c_str(), stderr);
    std::fputs(v->shell.console_reason.c_str(), stderr);
    return 1;
  }
  const ProtocolMode protocol = v->shell.protocol;
  const StartKind* kind = a.kind.empty() ? &plain_start_kind(protocol)
                                         : find_start_kind(protocol, a.kind);
  if (kind == nullptr) {
    shutdown(*v);
    return usage_error("the " + std::string(protocol_title(protocol)) + " protocol has no '" +
                       a.kind + "' start; its kinds are " + start_kind_names(protocol));
  }
  if (start_demo) start_demo(protocol);
  // Frames are taken as they come: the playback's pace between frames would delay each fix.
  v->shell.inter_message_delay = 0.0f;
  v->shell.screen_never_seen = true;  // nothing is painted

  Run r{*v, a};
  if (!wait_for_port(r)) {
    const std::string fault = host.serial.fault(PortSlot::Gps);
    shutdown(*v);
    std::fprintf(stderr, "vestor: the GPS port does not answer%s%s\n", fault.empty() ? "" : ": ",
                 fault.c_str());
    return 1;
  }
  std::vector<TtffStart> starts;
  wait_for_fix(r);  // without one the test goes on: a start still ends in a fix or a time-out
  bool stopped = v->host.presenter.stop_requested();
  for (int n = 1; n <= a.starts && !stopped; ++n) {
    TtffStart s;
    s.number = n;
    s.kind = kind->name;
    const StartEnd end = one_start(r, *kind, s);
    clear_progress(r);
    if (end == StartEnd::Stopped) {
      stopped = true;
      break;
    }
    starts.push_back(s);
    std::printf("%s\n", ttff_start_line(s, a.timeout).c_str());
    std::fflush(stdout);
  }
  shutdown(*v);
  const TtffSummary summary = ttff_summary(starts);
  if (stopped) std::printf("stopped after %d of %d starts\n", summary.starts, a.starts);
  std::printf("%s\n", ttff_summary_line(summary).c_str());
  std::fflush(stdout);
  if (int e = replace_file(host.work_dir, kResultFile, ttff_file_text(starts, summary)); e != 0) {
    std::fprintf(stderr, "vestor: cannot write %s: %s\n", kResultFile, std::strerror(e));
    return 1;
  }
  return stopped || summary.failed > 0 ? 1 : 0;
}
