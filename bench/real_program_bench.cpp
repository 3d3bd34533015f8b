// Playback speed of the real program as a user gets it: the release `vestor` runs on a
// pseudo-terminal that this benchmark holds (80 x 43, xterm-256color), a capture made by
// `vestor-sim --seconds N --output` is played with R at the smallest inter-message delay,
// once without and once with an LLA extraction, and the time from the key that starts the
// playback to "CLOSING" on the screen is measured. In the same run the plain C sync-and-skip
// scan of the same file gives the reference; the figures are printed as MB/s, messages/s and
// the ratio to the scan. Then the same capture arrives live on a pseudo-terminal GPS port at
// 0.43 MB/s, and the program's share of a core is measured busy and idle, once only receiving
// and once recording the port to a file as well. On a second capture with the measurements
// (1102) logged, the batch RINEX extraction is timed against the batch LLA extraction.
//
// The figures are measured in `--repeat` rounds (five unless asked). A round runs the scan and
// then each program figure once, back to back. Each figure is the best of its rounds, so that a
// run the machine disturbed does not stand for the program; beside its ratio to the best scan
// stands the median of each round's ratio to that round's own scan.
//
// With `--format nmea` the capture is TALVEX NMEA, played with -C1TN, and the reference is a
// plain C scan that finds each sentence and exclusive-ors its bytes.
//
// Usage: real_program_bench [--seconds N] [--repeat N] [--vestor PATH] [--sim PATH]
//                           [--format binary|nmea]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The program on a pseudo-terminal: a reader thread drains what it draws (so it never blocks on
// its terminal) and notes when an armed text first appears.
class TerminalSession {
 public:
  TerminalSession(const std::string& vestor, const std::string& dir,
                  const std::vector<std::string>& args = {}) {
    winsize ws{};
    ws.ws_row = 43;
    ws.ws_col = 80;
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
  // CPU seconds the program has used so far.
  double cpu_seconds() const {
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
                       const std::string& protocol) {
  ::unlink((dir + "/LLA.TXT").c_str());
  TerminalSession s(vestor, dir, {protocol});
  if (!s.started()) return -1;
  pause_for(1.0);
  // Each prompt discards keys typed ahead of it, so every answer waits for its prompt. NMEA
  // extracts positions only: it asks no line type.
  std::vector<const char*> keys{"r", "capture.dat\r", "x", "LLA\r", "N\r", "LLA.TXT\r"};
  if (protocol == "-C1TN") keys.erase(keys.begin() + 3);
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
                            const std::string& protocol, const std::string& recording = "") {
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
    TerminalSession s(vestor, dir, args);
    pause_for(1.0);
    s.type(std::string(160, '='));
    pause_for(0.5);
    const double slice = 0.01;
    const size_t chunk = static_cast<size_t>(rate * slice);
    double cpu0 = s.cpu_seconds();
    auto t0 = Clock::now();
    size_t sent = 0;
    for (int i = 0; seconds_since(t0) < seconds && sent < bytes.size(); ++i) {
      size_t n = std::min(chunk, bytes.size() - sent);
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

}  // namespace

int main(int argc, char** argv) {
  double sim_seconds = 2000000;  // a 628 MB capture: the scan takes a tenth of a second
  int repeat = 5;
  std::string vestor = beside_self(argv[0], "vestor");
  std::string sim = beside_self(argv[0], "vestor-sim");
  std::string format = "binary";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string o = argv[i];
    if (o == "--seconds") sim_seconds = std::atof(argv[i + 1]);
    else if (o == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
    else if (o == "--vestor") vestor = argv[i + 1];
    else if (o == "--sim") sim = argv[i + 1];
    else if (o == "--format") format = argv[i + 1];
  }
  const bool nmea = format == "nmea";
  const std::string protocol = nmea ? "-C1TN" : "-C1TB";
  auto scan_file = nmea ? sentence_scan_file : sync_scan_file;
  vestor = absolute(vestor);
  sim = absolute(sim);
  std::string pattern = (std::filesystem::temp_directory_path() / "vestor-bench-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = buf.data();
  std::string capture = dir + "/capture.dat";
  if (run_and_wait({sim, "--format", format, "--seconds", std::to_string(sim_seconds), "--output",
                    capture}) != 0) {
    std::fprintf(stderr, "real_program_bench: %s could not make the capture\n", sim.c_str());
    return 1;
  }

  sync_scan_result scan{};
  scan_file(capture.c_str(), &scan);  // brings the file into the page cache

  // Each round runs the scan and then each program figure once, back to back, so that the
  // reference and the program share the machine's quiet and busy moments.
  std::vector<Figure> all = {{"vestor playback, no extraction", {}},
                             {"vestor playback, LLA extraction", {}},
                             {"vestor --xtract=LLA (no terminal)", {}}};
  std::vector<double> scans;
  std::string interactive_lla, batch_lla;
  long long lla_lines = 0;
  for (int round = 0; round < repeat; ++round) {
    auto t0 = Clock::now();
    if (scan_file(capture.c_str(), &scan) != 0) {
      std::fprintf(stderr, "real_program_bench: cannot read %s\n", capture.c_str());
      return 1;
    }
    scans.push_back(seconds_since(t0));
    all[0].runs.push_back(play_in_program(vestor, dir, false, protocol));
    all[1].runs.push_back(play_in_program(vestor, dir, true, protocol));
    if (round == 0) {
      lla_lines = count_lines(dir + "/LLA.TXT");
      interactive_lla = file_contents(dir + "/LLA.TXT");
    }
    // As before each playback: a new file, not one cut to nothing (the system frees a long
    // file's pages when it is cut, which no playback pays for).
    ::unlink((dir + "/LLA.TXT").c_str());
    auto b0 = Clock::now();
    int status = run_and_wait({vestor, "--xtract=LLA", "capture.dat", protocol}, dir);
    all[2].runs.push_back(status == 0 ? seconds_since(b0) : -1.0);
    if (round == 0) batch_lla = file_contents(dir + "/LLA.TXT");
  }
  const double best_scan = *std::min_element(scans.begin(), scans.end());

  double mb = static_cast<double>(scan.bytes) / 1e6;
  std::printf("capture: %.1f MB, %lld %s (vestor-sim --format %s --seconds %.0f); %d rounds\n",
              mb, scan.frames, nmea ? "sentences" : "frames", format.c_str(), sim_seconds, repeat);
  std::printf("%-34s %9s %10s %14s %8s %8s\n", "run (best of the rounds)", "seconds", "MB/s",
              "messages/s", "ratio", "median");
  std::printf("%-34s %9.3f %10.1f %14.0f %8.4f\n",
              nmea ? "C sentence scan" : "C sync-and-skip scan", best_scan, mb / best_scan,
              static_cast<double>(scan.frames) / best_scan, 1.0);
  for (const Figure& f : all) {
    if (std::any_of(f.runs.begin(), f.runs.end(), [](double t) { return t <= 0; })) {
      std::printf("%-34s did not finish\n", f.what);
      continue;
    }
    const double best = *std::min_element(f.runs.begin(), f.runs.end());
    // The ratio of each round to that round's own scan; the median of them.
    std::vector<double> ratios;
    for (size_t i = 0; i < f.runs.size(); ++i) ratios.push_back(scans[i] / f.runs[i]);
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("%-34s %9.3f %10.1f %14.0f %8.4f %8.4f\n", f.what, best, mb / best,
                static_cast<double>(scan.frames) / best, best_scan / best, median);
  }
  std::printf("ratio: the best scan over the best run; "
              "median: of each round's scan over its run\n");
  std::printf("LLA.TXT: %lld lines; the batch file is %s the interactive one\n", lla_lines,
              batch_lla == interactive_lla ? "the same as" : "NOT the same as");

  if (!nmea) {
    // The RINEX extraction against the LLA one on a capture with the measurements (1102)
    // logged, both in batch mode, best of the rounds: RINEX is to take at most twice as long.
    const double measured_seconds = std::min(sim_seconds, 200000.0);
    if (run_and_wait({sim, "--log", "1102", "--seconds", std::to_string(measured_seconds),
                      "--output", dir + "/measured.dat"}) != 0) {
      std::fprintf(stderr, "real_program_bench: %s could not make the 1102 capture\n",
                   sim.c_str());
      return 1;
    }
    double best_lla = 1e30, best_rinex = 1e30;
    for (int round = 0; round < repeat; ++round) {
      for (const char* type : {"LLA", "RINEX"}) {
        for (const char* old : {"LLA.TXT", "RINEX.OBS", "RINEX.NAV"}) ::unlink((dir + "/" + old).c_str());
        auto t0 = Clock::now();
        const int status =
            run_and_wait({vestor, std::string("--xtract=") + type, "measured.dat", protocol}, dir);
        const double took = status == 0 ? seconds_since(t0) : 1e30;
        double& best = std::string(type) == "LLA" ? best_lla : best_rinex;
        best = std::min(best, took);
      }
    }
    struct stat st {};
    const double measured_mb =
        ::stat((dir + "/measured.dat").c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0;
    std::printf("capture with 1102: %.1f MB (vestor-sim --log 1102 --seconds %.0f)\n", measured_mb,
                measured_seconds);
    std::printf("vestor --xtract=LLA %.3f s, --xtract=RINEX %.3f s: RINEX takes %.2f times "
                "the LLA time (at most 2)\n",
                best_lla, best_rinex, best_rinex / best_lla);
  }

  LiveFigures live = live_in_program(vestor, dir, capture, 430000.0, 10.0, protocol);
  if (live.busy_share < 0) {
    std::printf("live: no pseudo-terminal\n");
  } else {
    std::printf("live at the smallest delay, %.2f MB/s arriving: %.1f %% of one core; "
                "idle with the port open: %.2f %%\n",
                live.rate / 1e6, 100.0 * live.busy_share, 100.0 * live.idle_share);
  }
  // The same while recording: each beat hands the capture file to the system and has it put on
  // the disk, off the main loop.
  ::unlink((dir + "/live.cap").c_str());
  LiveFigures recorded =
      live_in_program(vestor, dir, capture, 430000.0, 10.0, protocol, "live.cap");
  if (recorded.busy_share >= 0) {
    struct stat st {};
    long long held = ::stat((dir + "/live.cap").c_str(), &st) == 0 ? st.st_size : -1;
    std::printf("live, recording: %.1f %% of one core; idle with the port open: %.2f %%; "
                "the capture file holds %lld bytes of the %zu that arrived\n",
                100.0 * recorded.busy_share, 100.0 * recorded.idle_share, held, recorded.sent);
  }
  std::string rm = "rm -rf '" + dir + "'";
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
