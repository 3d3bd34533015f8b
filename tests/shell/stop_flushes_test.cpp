// Nothing received is lost at the end: the real program on a terminal of its own, recording a
// receiver on a pseudo-terminal, is stopped by Q, SIGTERM, SIGHUP or SIGINT, and the capture
// file then holds every byte the receiver sent, the last partial buffer included.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/pty_pair.h"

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
  pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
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
  // The terminal's output is read all along, so that the program never waits on it.
  std::atomic<bool> reading{true};
  std::thread drain([&] {
    char buf[4096];
    while (reading && ::read(terminal, buf, sizeof buf) > 0) {
    }
  });

  // The receiver speaks once the program has set its line raw.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto line_is_raw = [&] {
    termios t{};
    return ::tcgetattr(gps.slave, &t) == 0 && (t.c_lflag & ICANON) == 0;
  };
  while (!line_is_raw() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(line_is_raw()) << "the program did not open its GPS port";

  // More than whole stream buffers: the last part is still buffered when the stop comes.
  std::vector<uint8_t> sent(16384 + 1234);
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 13 + 5);
  gps.send(sent);
  const std::string capture = dir + "/cap.dat";
  std::error_code ec;
  while (std::filesystem::file_size(capture, ec) < 16384 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GE(std::filesystem::file_size(capture, ec), 16384u) << "the bytes did not reach the program";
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
  reading = false;
  ::close(terminal);
  drain.join();

  EXPECT_EQ(done, pid) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal instead of its shut-down";
  EXPECT_EQ(read_file(capture), std::string(sent.begin(), sent.end()));
  std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopFlushes,
                         ::testing::Values(StopCase{"Q", 0}, StopCase{"SIGTERM", SIGTERM},
                                           StopCase{"SIGHUP", SIGHUP}, StopCase{"SIGINT", SIGINT}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
