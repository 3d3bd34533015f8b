// Nothing received is lost at the end: the real program on a terminal of its own, recording a
// receiver on a pseudo-terminal and extracting its solutions, is stopped by Q, SIGTERM, SIGHUP
// or SIGINT; the capture file then holds every byte the receiver sent, the last partial buffer
// included, the extraction file ends with a whole line, and the terminal is given back.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/pty_pair.h"
#include "sim/capture_generation.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StopCase {
  const char* name;
  int signal;  // 0: the Q key
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopFlushes : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopFlushes, CaptureFileHoldsEveryByteReceived) {
  std::string dir = (std::filesystem::temp_directory_path() / "vestor-stop-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  PtyPair gps;
  ASSERT_TRUE(gps.ok());

  int terminal = -1;
  winsize size{43, 80, 0, 0};
  pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::setenv("TERM", "xterm", 1);
    std::string bin = VESTOR_BINARY;
    std::string device = "--com1=" + gps.path;
    std::string record = "-Rcap.dat";
    char* argv[] = {bin.data(), device.data(), record.data(), nullptr};
    ::execv(bin.c_str(), argv);
    _exit(127);
  }
  // The terminal's output is read all along, so that the program never waits on it. The
  // reader ends when the program's side of the terminal is closed (its read fails), and the
  // terminal is closed only once the reader has been joined, on every way out of the test.
  std::mutex shown_lock;
  std::string shown;  // what the program wrote to its terminal
  std::thread drain([&] {
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(terminal, buf, sizeof buf)) > 0) {
      std::lock_guard<std::mutex> hold(shown_lock);
      shown.append(buf, static_cast<size_t>(n));
    }
  });
  pid_t running = pid;  // 0 once the program has been waited for
  struct EndOfRun {
    pid_t& running;
    std::thread& drain;
    int terminal;
    ~EndOfRun() {
      if (running > 0) {
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
      }
      if (drain.joinable()) drain.join();
      ::close(terminal);
    }
  } end_of_run{running, drain, terminal};
  // Waits until the terminal has shown `text` since the last wait.
  size_t seen = 0;
  auto wait_shown = [&](const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> hold(shown_lock);
        size_t at = shown.find(text, seen);
        if (at != std::string::npos) {
          seen = at + text.size();
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };

  // The receiver speaks once the program has set its line raw.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto line_is_raw = [&] {
    termios t{};
    return ::tcgetattr(gps.slave, &t) == 0 && (t.c_lflag & ICANON) == 0;
  };
  while (!line_is_raw() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(line_is_raw()) << "the program did not open its GPS port";

  // Extraction on, each question answered with what it offers once it is on the screen; then
  // the pacing made short, so the solutions are decoded as they come.
  const struct {
    const char* shown;
    const char* key;
  } dialog[] = {{"GPS PORT", "x"},
                {"MESSAGE ID", "\r"},
                {"REMOVE LAT", "\r"},
                {"XTRACT DESTINATION FILE (", "\r"},
                {"XTRACT ON", "=========="}};
  for (const auto& step : dialog) {
    ASSERT_TRUE(wait_shown(step.shown)) << "no " << step.shown;
    const size_t n = std::strlen(step.key);
    ASSERT_EQ(::write(terminal, step.key, n), static_cast<ssize_t>(n));
  }
  const std::string extraction = dir + "/LLA.TXT";
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::exists(extraction, ec)) << "the extraction did not start";
  const auto header_size = std::filesystem::file_size(extraction, ec);

  // The receiver's frames, more than whole stream buffers: the last part of the capture is
  // still buffered when the stop comes.
  const std::vector<uint8_t> sent = generate_capture_bytes(SimOptions{}, 75);
  ASSERT_GT(sent.size(), 16384u);
  gps.send(sent);
  const std::string capture = dir + "/cap.dat";
  while ((std::filesystem::file_size(capture, ec) < 16384 ||
          std::filesystem::file_size(extraction, ec) <= header_size) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GE(std::filesystem::file_size(capture, ec), 16384u) << "the bytes did not reach the program";
  ASSERT_GT(std::filesystem::file_size(extraction, ec), header_size) << "no solution was extracted";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the rest reaches its buffer

  if (GetParam().signal == 0)
    ASSERT_EQ(::write(terminal, "q", 1), 1);
  else
    ::kill(pid, GetParam().signal);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  running = 0;
  drain.join();  // the program has ended: its side of the terminal is closed

  EXPECT_EQ(done, pid) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal instead of its shut-down";
  {
    std::lock_guard<std::mutex> hold(shown_lock);
    EXPECT_NE(shown.find("\033[?1049l", seen), std::string::npos) << "the terminal was not given back";
  }
  EXPECT_EQ(read_file(capture), std::string(sent.begin(), sent.end()));
  const std::string lines = read_file(extraction);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), '\n') << "the extraction file ends inside a line";
  std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopFlushes,
                         ::testing::Values(StopCase{"Q", 0}, StopCase{"SIGTERM", SIGTERM},
                                           StopCase{"SIGHUP", SIGHUP}, StopCase{"SIGINT", SIGINT}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
