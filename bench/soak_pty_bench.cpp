// A soak of the real program: the simulator's frames, repeated to VESTOR_SOAK_MB megabytes
// (default 1024), written into a pseudo-terminal as fast as it takes them, to the `vestor`
// binary on a terminal of its own, recording with -R; an extraction prompt is opened and
// closed every few seconds. Every 2 s its resident memory and open descriptors are sampled.
// At the end the capture file must equal the bytes sent. The reference is the same bytes
// through the same kind of pseudo-terminal into a plain reader that only writes them to a file.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sim/capture_generation.h"

namespace {

using Clock = std::chrono::steady_clock;

size_t soak_bytes() {
  const char* mb = std::getenv("VESTOR_SOAK_MB");
  return static_cast<size_t>(mb != nullptr ? std::atol(mb) : 1024) * 1000u * 1000u;
}

std::vector<uint8_t> frames() { return generate_capture_bytes(SimOptions{}, 120); }

long proc_value(pid_t pid, const char* key) {
  long v = -1;
  std::string path = "/proc/" + std::to_string(pid) + "/status";
  if (std::FILE* f = std::fopen(path.c_str(), "r")) {
    char line[256];
    size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::strncmp(line, key, n) == 0) v = std::atol(line + n);
    std::fclose(f);
  }
  return v;
}

long descriptors(pid_t pid) {
  long n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

bool wait_raw(int slave) {
  auto end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end) {
    termios t{};
    if (::tcgetattr(slave, &t) == 0 && (t.c_lflag & ICANON) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Writes `total` bytes of the pattern; returns the seconds it took.
double pump(int master, const std::vector<uint8_t>& pattern, size_t total) {
  auto t0 = Clock::now();
  size_t sent = 0;
  while (sent < total) {
    size_t at = sent % pattern.size();
    size_t n = std::min({pattern.size() - at, total - sent, size_t{4096}});
    ssize_t w = ::write(master, pattern.data() + at, n);
    if (w > 0) sent += static_cast<size_t>(w);
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The file equals `total` bytes of the pattern.
bool holds_pattern(const std::string& path, const std::vector<uint8_t>& pattern, size_t total) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::vector<uint8_t> buf(1 << 16);
  size_t at = 0;
  bool same = true;
  size_t n = 0;
  while (same && (n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    for (size_t i = 0; i < n && same; ++i, ++at) same = at < total && buf[i] == pattern[at % pattern.size()];
  }
  std::fclose(f);
  return same && at == total;
}

std::string temp_dir() {
  std::string d = (std::filesystem::temp_directory_path() / "vestor-soak-XXXXXX").string();
  return ::mkdtemp(d.data()) != nullptr ? d : std::string();
}

void BM_SoakRealProgram(benchmark::State& state) {
  const std::vector<uint8_t> pattern = frames();
  const size_t total = soak_bytes();
  for (auto _ : state) {
    std::string dir = temp_dir();
    int gps_master = -1, gps_slave = -1;
    char gps_name[128] = {};
    ::openpty(&gps_master, &gps_slave, gps_name, nullptr, nullptr);
    int terminal = -1;
    winsize ws{43, 80, 0, 0};
    pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) _exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      std::string bin = VESTOR_BINARY, dev = std::string("--com1=") + gps_name, rec = "-Rsoak.cap";
      char* argv[] = {bin.data(), dev.data(), rec.data(), nullptr};
      ::execv(bin.c_str(), argv);
      _exit(127);
    }
    std::atomic<bool> running{true};
    std::thread drain([&] {
      char buf[8192];
      while (running && ::read(terminal, buf, sizeof buf) > 0) {
      }
    });
    if (!wait_raw(gps_slave)) {
      state.SkipWithError("the program did not open its GPS port");
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      running = false;
      ::close(terminal);
      drain.join();
      return;
    }
    // Samples, and a prompt opened and closed, while the bytes go in.
    std::vector<long> rss, fds;
    std::thread sampler([&] {
      int tick = 0;
      while (running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!running) break;
        if (++tick % 4 != 0) continue;
        rss.push_back(proc_value(pid, "VmRSS:"));
        fds.push_back(descriptors(pid));
        const char* key = (tick / 4) % 2 == 1 ? "x" : "\x1b";  // prompt open half the time
        if (::write(terminal, key, 1) != 1) break;
      }
    });
    double seconds = pump(gps_master, pattern, total);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    running = false;
    sampler.join();
    ::write(terminal, "\x1b", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::write(terminal, "q", 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    drain.join();
    bool same = holds_pattern(dir + "/soak.cap", pattern, total);

    // The reference: a plain reader of the same kind of line, writing what it reads.
    int ref_master = -1, ref_slave = -1;
    ::openpty(&ref_master, &ref_slave, nullptr, nullptr, nullptr);
    termios raw{};
    ::tcgetattr(ref_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(ref_slave, TCSANOW, &raw);
    std::atomic<size_t> ref_got{0};
    std::thread reader([&] {
      std::FILE* out = std::fopen((dir + "/reference.cap").c_str(), "wb");
      char buf[4096];
      while (ref_got < total) {
        ssize_t n = ::read(ref_slave, buf, sizeof buf);
        if (n <= 0) break;
        std::fwrite(buf, 1, static_cast<size_t>(n), out);
        ref_got += static_cast<size_t>(n);
      }
      std::fclose(out);
    });
    double ref_seconds = pump(ref_master, pattern, total);
    reader.join();
    ::close(ref_master);
    ::close(ref_slave);
    ::close(gps_master);
    ::close(gps_slave);

    long rss_min = rss.empty() ? 0 : *std::min_element(rss.begin(), rss.end());
    long rss_max = rss.empty() ? 0 : *std::max_element(rss.begin(), rss.end());
    state.counters["mb"] = static_cast<double>(total) / 1e6;
    state.counters["capture_equals_sent"] = same ? 1 : 0;
    state.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    state.counters["mb_per_s"] = static_cast<double>(total) / 1e6 / seconds;
    state.counters["ratio_to_plain_reader"] = ref_seconds / seconds;
    state.counters["rss_first_kib"] = rss.empty() ? 0 : static_cast<double>(rss.front());
    state.counters["rss_last_kib"] = rss.empty() ? 0 : static_cast<double>(rss.back());
    state.counters["rss_spread_kib"] = static_cast<double>(rss_max - rss_min);
    state.counters["fds_first"] = fds.empty() ? 0 : static_cast<double>(fds.front());
    state.counters["fds_last"] = fds.empty() ? 0 : static_cast<double>(fds.back());
    state.counters["samples"] = static_cast<double>(rss.size());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}
BENCHMARK(BM_SoakRealProgram)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
