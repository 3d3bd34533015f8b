// Playback speed of the real program as a user gets it, in each of the four protocols: the
// release `vestor` runs on a pseudo-terminal that this benchmark holds (80 x 43,
// xterm-256color), a capture made by `vestor-sim --family F --format M --seconds N --output` is
// played with R at the smallest inter-message delay, once without and once with an LLA
// extraction, and the time from the key that starts the playback to "CLOSING" on the screen
// is measured; then the same file is extracted by `vestor --xtract=LLA` without a terminal.
// In the same run a plain C loop over the same file gives the reference: the sync-and-skip
// scan for the binary frames (both families share the frame), the scan that finds each
// '$...*hh' sentence and exclusive-ors its bytes for NMEA. The figures are printed as MB/s,
// messages/s and the ratio to the reference. Then the capture arrives live on a
// pseudo-terminal GPS port at 11,520 bytes a second (what 115,200 baud carries), and the
// program's share of a core is measured busy and idle, once only receiving and once
// recording the port to a file as well.
// On a second capture with the TALVEX measurements (1102) logged, the batch RINEX extraction
// is timed against the batch LLA extraction.
//
// The figures are measured in `--repeat` rounds (five unless asked). A round runs the
// reference and then each program figure once, back to back. Each figure is the best of its
// rounds, so that a run the machine disturbed does not stand for the program; beside its ratio
// to the best reference stands the median of each round's ratio to that round's own reference.
//
// With `--panels` it measures instead the panels beside the screen: the playback and the live
// CPU share at 115200 baud on an 80 x 43 terminal and on a 160 x 50 one with the panels hidden
// by V and shown.
//
// Usage: real_program_bench [--protocols TB,TN,KB,KN] [--seconds N] [--repeat N]
//                           [--live-seconds N] [--vestor PATH] [--sim PATH] [--panels]
// --seconds sets the simulated time of every capture (each protocol has its own default,
// about a fifth of a second of the reference loop).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include "sync_scan.h"
}

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void pause_for(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

int run_and_wait(const std::vector<std::string>& argv, const std::string& dir = "") {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    ::execv(a[0], a.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pseudo-terminal's size: 80 x 43 shows the screen alone, 160 x 50 the panels beside it.
struct TermSize {
  int rows = 43;
  int cols = 80;
  bool panels_hidden = false;  // V is typed once the program has started
};

// The program on a pseudo-terminal: a reader thread drains what it draws (so it never blocks on
// its terminal) and notes when an armed text first appears.
class TerminalSession {
 public:
  TerminalSession(const std::string& vestor, const std::string& dir,
                  const std::vector<std::string>& args = {}, TermSize size = {}) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(size.rows);
    ws.ws_col = static_cast<unsigned short>(size.cols);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      std::vector<char*> argv{const_cast<char*>(vestor.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(vestor.c_str(), argv.data());
      ::_exit(127);
    }
    if (pid_ > 0) reader_ = std::thread([this] { drain(); });
  }
  ~TerminalSession() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    done_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }
  // CPU seconds the program has used so far: from the process's CPU clock, which counts in
  // nanoseconds, else from the kernel's ticks of 10 ms (a tick is several per cent of a
  // share of a few per cent of a core over a run of seconds).
  double cpu_seconds() const {
    clockid_t clock{};
    timespec t{};
    if (::clock_getcpuclockid(pid_, &clock) == 0 && ::clock_gettime(clock, &t) == 0)
      return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(in, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string f;
    for (size_t i = close + 2; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == ' ') {
        fields.push_back(f);
        f.clear();
      } else {
        f += line[i];
      }
    }
    if (fields.size() < 13) return -1;
    double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // True once the program has ended (it is then reaped).
  bool ended() {
    if (pid_ <= 0) return true;
    if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

  void type(const std::string& keys) {
    for (char c : keys) {
      ssize_t ignored = ::write(master_, &c, 1);
      (void)ignored;
    }
  }
  // Starts looking for `text` in what is drawn from now on.
  void arm(const char* text) {
    needle_ = text;
    tail_.clear();
    seen_ = false;
    armed_ = true;
  }
  // Waits up to `limit` seconds for the armed text; false when it did not come.
  bool wait_seen(double limit, Clock::time_point& when) {
    auto t0 = Clock::now();
    while (!seen_ && seconds_since(t0) < limit && !ended()) pause_for(0.001);
    when = seen_at_;
    return seen_;
  }
  // Ends the program with Q; returns its CPU seconds, or -1 when it did not end.
  double quit() {
    type("q");
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      rusage u{};
      if (::wait4(pid_, &status, WNOHANG, &u) == pid_) {
        pid_ = -1;
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
      }
      pause_for(0.01);
    }
    return -1;
  }

 private:
  void drain() {
    char buf[65536];
    while (!done_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      if (!armed_ || seen_) continue;
      tail_.append(buf, static_cast<size_t>(n));
      if (tail_.find(needle_) != std::string::npos) {
        seen_at_ = Clock::now();
        seen_ = true;
      } else if (tail_.size() > 64) {
        tail_.erase(0, tail_.size() - 64);
      }
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::thread reader_;
  std::atomic<bool> done_{false};
  std::atomic<bool> armed_{false};
  std::atomic<bool> seen_{false};
  const char* needle_ = "";
  std::string tail_;
  Clock::time_point seen_at_{};
};

struct Figure {
  const char* what;
  std::vector<double> runs;  // seconds of each round, -1 where it did not finish
};

std::string file_contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One playback of capture.dat in the real program; returns the seconds it took, or -1.
double play_in_program(const std::string& vestor, const std::string& dir, bool lla,
                       const std::string& protocol, TermSize size = {}) {
  ::unlink((dir + "/LLA.TXT").c_str());
  TerminalSession s(vestor, dir, {protocol}, size);
  if (!s.started()) return -1;
  pause_for(1.0);
  if (size.panels_hidden) s.type("v");
  // Each prompt discards keys typed ahead of it, so every answer waits for its prompt. Only
  // TALVEX binary asks the line type; the others extract LLA lines as they start.
  std::vector<const char*> keys{"r", "capture.dat\r", "x", "LLA\r", "N\r", "LLA.TXT\r"};
  if (protocol != "-C1TB") keys.erase(keys.begin() + 3);
  s.type(std::string(160, '='));  // halving the delay until it is 0
  for (size_t i = 0; i < (lla ? keys.size() : 2u); ++i) {
    pause_for(0.4);
    s.type(keys[i]);
  }
  pause_for(lla ? 1.8 : 0.5);  // the extraction dialog shows the file name for a second
  s.arm("CLOSING");
  auto t0 = Clock::now();
  s.type(" ");
  Clock::time_point t1;
  if (!s.wait_seen(3600, t1)) return -1;
  pause_for(2.5);  // the end of a playback waits twice for a second
  double cpu = s.quit();
  (void)cpu;
  return std::chrono::duration<double>(t1 - t0).count();
}

struct LiveFigures {
  double busy_share = -1;  // of one core, while the capture arrives at the rate
  double idle_share = -1;  // of one core, with the port open and nothing arriving
  double rate = 0;         // bytes per second written
  size_t sent = 0;         // bytes written
};

// The capture written into a pseudo-terminal that the program has as its GPS port, at
// `rate` bytes per second, with the delay at its smallest; the program's CPU share is measured
// while it arrives and then while nothing does.
LiveFigures live_in_program(const std::string& vestor, const std::string& dir,
                            const std::string& capture, double rate, double seconds,
                            const std::string& protocol, const std::string& recording = "",
                            TermSize size = {}) {
  LiveFigures out;
  int master = -1;
  int slave = -1;
  char name[128] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return out;
  std::ifstream in(capture, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  {
    std::vector<std::string> args{std::string("--com1=") + name, protocol};
    if (!recording.empty()) args.push_back("-R" + recording);
    TerminalSession s(vestor, dir, args, size);
    pause_for(1.0);
    if (size.panels_hidden) s.type("v");
    s.type(std::string(160, '='));
    pause_for(0.5);
    const double slice = 0.01;
    double cpu0 = s.cpu_seconds();
    auto t0 = Clock::now();
    size_t sent = 0;
    for (int i = 0; seconds_since(t0) < seconds && sent < bytes.size(); ++i) {
      // What the rate has brought by the end of this slice, so that a rate that is no whole
      // number of bytes a slice is kept over the run.
      const auto due = static_cast<size_t>(rate * slice * (i + 1));
      size_t n = std::min(due > sent ? due - sent : 0, bytes.size() - sent);
      ssize_t w = ::write(master, bytes.data() + sent, n);
      if (w > 0) sent += static_cast<size_t>(w);
      auto next = t0 + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(slice * (i + 1)));
      std::this_thread::sleep_until(next);
    }
    double wall = seconds_since(t0);
    out.rate = static_cast<double>(sent) / wall;
    out.sent = sent;
    out.busy_share = (s.cpu_seconds() - cpu0) / wall;
    pause_for(1.0);
    double cpu1 = s.cpu_seconds();
    auto t1 = Clock::now();
    // The system counts processor time in ticks of 10 ms: 20 s make a tick 0.05 % of a core.
    pause_for(20.0);
    out.idle_share = (s.cpu_seconds() - cpu1) / seconds_since(t1);
    s.quit();
  }
  ::close(master);
  ::close(slave);
  return out;
}

long long count_lines(const std::string& path) {
  std::ifstream in(path);
  long long n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

std::string beside_self(const char* argv0, const char* name) {
  std::string self = argv0;
  std::string dir = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
  return dir + "/../" + name;
}

// The program runs in the benchmark's folder, so its path must not be relative.
std::string absolute(const std::string& path) {
  char* full = ::realpath(path.c_str(), nullptr);
  if (full == nullptr) return path;
  std::string s = full;
  std::free(full);
  return s;
}

// The live rate: what a port at 115,200 baud carries, ten bits a byte.
constexpr double kLiveRate = 11520.0;

// One protocol's capture and what the benchmark runs on it.
struct Protocol {
  const char* name;    // as the table shows it
  const char* option;  // the program's -C option
  const char* family;  // vestor-sim --family
  const char* format;  // vestor-sim --format
  double seconds;      // simulated seconds of the capture unless --seconds says
};

constexpr Protocol kProtocols[] = {
    {"TALVEX binary", "-C1TB", "talvex", "binary", 2000000},
    {"TALVEX NMEA", "-C1TN", "talvex", "nmea", 1000000},
    {"KORVANE binary", "-C1KB", "korvane", "binary", 1000000},
    {"KORVANE NMEA", "-C1KN", "korvane", "nmea", 1000000},
};

struct Options {
  std::vector<const Protocol*> protocols;
  double seconds = 0;  // 0: each protocol's own
  int repeat = 5;
  double live_seconds = 20;
  std::string vestor, sim;
};

// What one protocol gave: the lines of its part of the table.
struct ProtocolResult {
  const Protocol* p = nullptr;
  double mb = 0;
  long long messages = 0;
  double best_reference = 0;
  std::vector<Figure> figures;
  std::vector<double> references;
  bool same_files = false;
  long long lla_lines = 0;
  LiveFigures live, recorded;
  long long recorded_held = -1;
};

ProtocolResult measure(const Options& o, const Protocol& p, const std::string& dir) {
  ProtocolResult r;
  r.p = &p;
  const std::string capture = dir + "/capture.dat";
  const bool nmea = std::string(p.format) == "nmea";
  auto reference = nmea ? sentence_scan_file : sync_scan_file;
  const double seconds = o.seconds > 0 ? o.seconds : p.seconds;
  if (run_and_wait({o.sim, "--family", p.family, "--format", p.format, "--seconds",
                    std::to_string(seconds), "--output", capture}) != 0) {
    std::fprintf(stderr, "real_program_bench: %s could not make the %s capture\n",
                 o.sim.c_str(), p.name);
    return r;
  }
  sync_scan_result scan{};
  reference(capture.c_str(), &scan);  // brings the file into the page cache

  // Each round runs the reference and then each program figure once, back to back, so that
  // the reference and the program share the machine's quiet and busy moments.
  r.figures = {{"playback, no extraction", {}},
               {"playback, LLA extraction", {}},
               {"--xtract=LLA (no terminal)", {}}};
  std::string interactive_lla, batch_lla;
  for (int round = 0; round < o.repeat; ++round) {
    auto t0 = Clock::now();
    if (reference(capture.c_str(), &scan) != 0) return r;
    r.references.push_back(seconds_since(t0));
    r.figures[0].runs.push_back(play_in_program(o.vestor, dir, false, p.option));
    r.figures[1].runs.push_back(play_in_program(o.vestor, dir, true, p.option));
    if (round == 0) {
      r.lla_lines = count_lines(dir + "/LLA.TXT");
      interactive_lla = file_contents(dir + "/LLA.TXT");
    }
    // As before each playback: a new file, not one cut to nothing (the system frees a long
    // file's pages when it is cut, which no playback pays for).
    ::unlink((dir + "/LLA.TXT").c_str());
    auto b0 = Clock::now();
    int status = run_and_wait({o.vestor, "--xtract=LLA", "capture.dat", p.option}, dir);
    r.figures[2].runs.push_back(status == 0 ? seconds_since(b0) : -1.0);
    if (round == 0) batch_lla = file_contents(dir + "/LLA.TXT");
  }
  r.best_reference = *std::min_element(r.references.begin(), r.references.end());
  r.mb = static_cast<double>(scan.bytes) / 1e6;
  r.messages = scan.frames;
  r.same_files = !interactive_lla.empty() && batch_lla == interactive_lla;

  r.live = live_in_program(o.vestor, dir, capture, kLiveRate, o.live_seconds, p.option);
  // The same while recording: each beat hands the capture file to the system and has it put
  // on the disk, off the main loop.
  ::unlink((dir + "/live.cap").c_str());
  r.recorded =
      live_in_program(o.vestor, dir, capture, kLiveRate, o.live_seconds, p.option, "live.cap");
  struct stat st {};
  r.recorded_held = ::stat((dir + "/live.cap").c_str(), &st) == 0 ? st.st_size : -1;
  ::unlink(capture.c_str());
  ::unlink((dir + "/live.cap").c_str());
  return r;
}

void print_result(const ProtocolResult& r) {
  const bool nmea = std::string(r.p->format) == "nmea";
  std::printf("\n%s: %.1f MB, %lld %s (-C1%s)\n", r.p->name, r.mb, r.messages,
              nmea ? "sentences" : "frames", r.p->option + 3);
  std::printf("  %-34s %9s %10s %14s %8s %8s\n", "run (best of the rounds)", "seconds", "MB/s",
              "messages/s", "ratio", "median");
  std::printf("  %-34s %9.3f %10.1f %14.0f %8.4f\n",
              nmea ? "C '$...*hh' XOR check" : "C sync-and-skip scan", r.best_reference,
              r.mb / r.best_reference, static_cast<double>(r.messages) / r.best_reference, 1.0);
  for (const Figure& f : r.figures) {
    if (f.runs.empty() ||
        std::any_of(f.runs.begin(), f.runs.end(), [](double t) { return t <= 0; })) {
      std::printf("  %-34s did not finish\n", f.what);
      continue;
    }
    const double best = *std::min_element(f.runs.begin(), f.runs.end());
    // The ratio of each round to that round's own reference; the median of them.
    std::vector<double> ratios;
    for (size_t i = 0; i < f.runs.size(); ++i) ratios.push_back(r.references[i] / f.runs[i]);
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("  %-34s %9.3f %10.1f %14.0f %8.4f %8.4f\n", f.what, best, r.mb / best,
                static_cast<double>(r.messages) / best, r.best_reference / best, median);
  }
  std::printf("  LLA.TXT: %lld lines; the batch file is %s the interactive one\n", r.lla_lines,
              r.same_files ? "the same as" : "NOT the same as");
  if (r.live.busy_share < 0) {
    std::printf("  live: no pseudo-terminal\n");
    return;
  }
  std::printf("  live at the smallest delay, %.0f bytes/s arriving: %.2f %% of one core; "
              "idle with the port open: %.2f %%\n",
              r.live.rate, 100.0 * r.live.busy_share, 100.0 * r.live.idle_share);
  if (r.recorded.busy_share >= 0)
    std::printf("  live, recording: %.2f %% of one core; idle with the port open: %.2f %%; "
                "the capture file holds %lld bytes of the %zu that arrived\n",
                100.0 * r.recorded.busy_share, 100.0 * r.recorded.idle_share, r.recorded_held,
                r.recorded.sent);
}

// The RINEX extraction against the LLA one on a TALVEX binary capture with the measurements
// (1102) logged, both in batch mode, best of the rounds: RINEX is to take at most twice as
// long.
void measure_rinex(const Options& o, const std::string& dir) {
  const double measured_seconds = std::min(o.seconds > 0 ? o.seconds : 2000000.0, 200000.0);
  if (run_and_wait({o.sim, "--log", "1102", "--seconds", std::to_string(measured_seconds),
                    "--output", dir + "/measured.dat"}) != 0) {
    std::fprintf(stderr, "real_program_bench: %s could not make the 1102 capture\n",
                 o.sim.c_str());
    return;
  }
  double best_lla = 1e30, best_rinex = 1e30;
  for (int round = 0; round < o.repeat; ++round) {
    for (const char* type : {"LLA", "RINEX"}) {
      for (const char* old : {"LLA.TXT", "RINEX.OBS", "RINEX.NAV"})
        ::unlink((dir + "/" + old).c_str());
      auto t0 = Clock::now();
      const int status =
          run_and_wait({o.vestor, std::string("--xtract=") + type, "measured.dat", "-C1TB"}, dir);
      const double took = status == 0 ? seconds_since(t0) : 1e30;
      double& best = std::string(type) == "LLA" ? best_lla : best_rinex;
      best = std::min(best, took);
    }
  }
  struct stat st {};
  const double measured_mb = ::stat((dir + "/measured.dat").c_str(), &st) == 0
                                 ? static_cast<double>(st.st_size) / 1e6
                                 : 0;
  std::printf("\nTALVEX binary capture with 1102: %.1f MB (vestor-sim --log 1102 --seconds %.0f)\n",
              measured_mb, measured_seconds);
  std::printf("  vestor --xtract=LLA %.3f s, --xtract=RINEX %.3f s: RINEX takes %.2f times "
              "the LLA time (at most 2)\n",
              best_lla, best_rinex, best_rinex / best_lla);
  ::unlink((dir + "/measured.dat").c_str());
}

// The summary: one row a protocol, the program's playbacks with LLA as ratios to the
// reference (the aim is 0.5 or more) and the live share of a core (the aim is under 5 %).
void print_summary(const std::vector<ProtocolResult>& results) {
  std::printf("\n| protocol | capture | reference | interactive, LLA | batch, LLA | live |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const ProtocolResult& r : results) {
    if (r.figures.size() < 3 || r.references.empty()) {
      std::printf("| %s | not measured | | | | |\n", r.p->name);
      continue;
    }
    auto cell = [&](const Figure& f, char* out, size_t size) {
      if (std::any_of(f.runs.begin(), f.runs.end(), [](double t) { return t <= 0; })) {
        std::snprintf(out, size, "did not finish");
        return;
      }
      const double best = *std::min_element(f.runs.begin(), f.runs.end());
      std::snprintf(out, size, "%.0f MB/s, %.2f", r.mb / best, r.best_reference / best);
    };
    char interactive[64], batch[64];
    cell(r.figures[1], interactive, sizeof interactive);
    cell(r.figures[2], batch, sizeof batch);
    std::printf("| %s | %.1f MB | %.0f MB/s | %s | %s | %.2f %% |\n", r.p->name, r.mb,
                r.mb / r.best_reference, interactive, batch, 100.0 * r.live.busy_share);
  }
}

// The panels beside the screen on and off: the playback at the smallest delay and the CPU
// share of live reception paced at 115200 baud (11520 bytes a second), on a terminal of
// 80 x 43 (no room for the panels), and of 160 x 50 with the panels hidden by V and shown.
int panels_figures(const Options& o, const Protocol& p, const std::string& dir) {
  const std::string capture = dir + "/capture.dat";
  const double seconds = o.seconds > 0 ? o.seconds : p.seconds;
  if (run_and_wait({o.sim, "--family", p.family, "--format", p.format, "--seconds",
                    std::to_string(seconds), "--output", capture}) != 0)
    return 1;
  struct Setting {
    const char* what;
    TermSize size;
    std::vector<double> playback;
    double live = 1e9;  // the least share of the rounds
  };
  std::vector<Setting> settings = {{"80 x 43 (no room)", {43, 80, false}, {}},
                                   {"160 x 50, panels hidden (V)", {50, 160, true}, {}},
                                   {"160 x 50, panels shown", {50, 160, false}, {}}};
  // The settings take turns in every round, so that all meet the machine's quiet and busy
  // moments; each figure is the best of its rounds.
  double arriving = 0;
  for (int round = 0; round < o.repeat; ++round) {
    for (Setting& s : settings) {
      s.playback.push_back(play_in_program(o.vestor, dir, false, p.option, s.size));
      LiveFigures live = live_in_program(o.vestor, dir, capture, 11520.0, o.live_seconds,
                                         p.option, "", s.size);
      s.live = std::min(s.live, live.busy_share);
      arriving = live.rate;
    }
  }
  std::printf("%s: %-30s %18s %26s\n", p.name, "terminal", "playback s (best)",
              "live 115200 baud, % core");
  bool finished = true;
  for (const Setting& s : settings) {
    bool done = std::none_of(s.playback.begin(), s.playback.end(), [](double t) { return t <= 0; });
    finished = finished && done;
    double best = done ? *std::min_element(s.playback.begin(), s.playback.end()) : -1.0;
    std::printf("%s: %-30s %18.3f %26.2f\n", p.name, s.what, best, 100.0 * s.live);
  }
  std::printf("live: %.0f bytes/s arriving, the least share of %d rounds\n", arriving, o.repeat);
  return finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.vestor = beside_self(argv[0], "vestor");
  o.sim = beside_self(argv[0], "vestor-sim");
  std::string names = "TB,TN,KB,KN";
  bool panels = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--panels") panels = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    if (opt == "--panels") {
      --i;  // takes no value
      continue;
    }
    if (opt == "--seconds") o.seconds = std::atof(argv[i + 1]);
    else if (opt == "--repeat") o.repeat = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--live-seconds") o.live_seconds = std::max(1.0, std::atof(argv[i + 1]));
    else if (opt == "--vestor") o.vestor = argv[i + 1];
    else if (opt == "--sim") o.sim = argv[i + 1];
    else if (opt == "--protocols") names = argv[i + 1];
  }
  for (const Protocol& p : kProtocols)
    if (names.find(std::string(p.option + 3)) != std::string::npos) o.protocols.push_back(&p);
  o.vestor = absolute(o.vestor);
  o.sim = absolute(o.sim);
  std::string pattern = (std::filesystem::temp_directory_path() / "vestor-bench-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = buf.data();
  if (panels) {
    int status = 0;
    for (const Protocol* p : o.protocols) status |= panels_figures(o, *p, dir);
    std::string rm = "rm -rf '" + dir + "'";
    return std::system(rm.c_str()) == 0 ? status : 1;
  }
  std::printf("%d rounds; ratio: the best reference over the best run; "
              "median: of each round's reference over its run\n",
              o.repeat);
  std::vector<ProtocolResult> results;
  for (const Protocol* p : o.protocols) {
    results.push_back(measure(o, *p, dir));
    print_result(results.back());
    if (std::string(p->option) == "-C1TB") measure_rinex(o, dir);
    std::fflush(stdout);
  }
  print_summary(results);
  std::string rm = "rm -rf '" + dir + "'";
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
