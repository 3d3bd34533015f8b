// The time-to-first-fix test of the real program against the real simulator on a
// pseudo-terminal at ten times real speed: five starts in every protocol within the
// simulator's ranges, cold starts in both binary protocols, a kind a protocol has not, and
// Ctrl+C in the middle with a recording alongside.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/temp_folder.h"

namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;  // standard output and standard error
};

Child spawn(const std::string& program, std::vector<std::string> args, const std::string& dir) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  c.out = fds[0];
  return c;
}

// Reads the child's output until `until` appears in it or it ends, at most `seconds`.
std::string read_until(const Child& c, std::string& seen, const std::string& until,
                       double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (seen.find(until) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{c.out, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
  }
  return seen;
}

int finish(Child& c, std::string& seen, double seconds) {
  read_until(c, seen, std::string(1, '\0'), seconds);  // to its end
  ::close(c.out);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The simulator on a new pseudo-terminal at ten times real speed; stopped by its destructor.
struct Simulator {
  Child child;
  std::string device;
  std::string output;
  Simulator(const std::string& family, const std::string& format, const std::string& dir) {
    child = spawn(VESTOR_SIM_BINARY,
                  {"--pty", "--speed", "10", "--family", family, "--format", format}, dir);
    read_until(child, output, "\n", 10.0);
    device = output.substr(0, output.find('\n'));
  }
  ~Simulator() {
    ::kill(child.pid, SIGTERM);
    finish(child, output, 10.0);
  }
};

struct StartLine {
  int number = 0;
  std::string kind;
  double seconds = -1;
  int satellites = 0;
};

// The start lines of TTFF.TXT, up to the blank line before its summary.
std::vector<StartLine> start_lines(const std::string& text) {
  std::vector<StartLine> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && !line.empty()) {
    StartLine s;
    char kind[16] = {};
    double lat = 0, lon = 0, alt = 0;
    if (std::sscanf(line.c_str(), "%d\t%15s\t%lf\t%lf %lf %lf\t%d", &s.number, kind, &s.seconds,
                    &lat, &lon, &alt, &s.satellites) == 7 &&
        std::fabs(lat - 51.478) < 0.01)
      s.kind = kind;
    lines.push_back(s);
  }
  return lines;
}

struct Case {
  const char* family;
  const char* format;
  const char* protocol;  // -C option
  const char* start;     // "" for the plain reset
  const char* kind;      // as the file names it
  double shortest, longest;  // wall seconds: the simulator's range / 10, with room above
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.protocol << " " << c.kind; }

class TtffAgainstSimulator : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(TtffAgainstSimulator, FiveStartsWithinTheSimulatorsRange) {
  const Case& c = GetParam();
  TempFolder folder("vestor-ttff");
  Simulator sim(c.family, c.format, folder.path);
  ASSERT_EQ(sim.device.rfind("/dev/", 0), 0u) << sim.output;
  std::vector<std::string> args{"--ttff=5", "--timeout=20", "--com1=" + sim.device, c.protocol};
  if (*c.start) args.push_back(std::string("--start=") + c.start);
  Child vestor = spawn(VESTOR_BINARY, args, folder.path);
  std::string out;
  ASSERT_EQ(finish(vestor, out, 200.0), 0) << out;
  EXPECT_NE(out.find("5 starts, 0 failed; time to first fix min"), std::string::npos) << out;

  const std::string file = folder.read("TTFF.TXT");
  std::vector<StartLine> starts = start_lines(file);
  ASSERT_EQ(starts.size(), 5u) << file;
  for (int i = 0; i < 5; ++i) {
    const StartLine& start = starts[static_cast<size_t>(i)];
    EXPECT_EQ(start.number, i + 1) << file;
    EXPECT_EQ(start.kind, c.kind) << file;
    EXPECT_GE(start.seconds, c.shortest) << file;
    EXPECT_LE(start.seconds, c.longest) << file;
    EXPECT_GT(start.satellites, 3) << file;
    char line[64];
    std::snprintf(line, sizeof line, "start %d (%s): ", i + 1, c.kind);
    EXPECT_NE(out.find(line), std::string::npos) << out;
  }
  EXPECT_NE(file.find("\nSTARTS: 5\tFAILED: 0\tMIN: "), std::string::npos) << file;
}

// Plain resets navigate after 4-6 simulated seconds, cold starts after 30-45, both told at
// the next whole second; the upper bounds leave room for a loaded machine.
INSTANTIATE_TEST_SUITE_P(
    Protocols, TtffAgainstSimulator,
    testing::Values(Case{"talvex", "binary", "-C1TB", "", "hot", 0.35, 1.2},
                    Case{"talvex", "nmea", "-C1TN", "", "reset", 0.35, 1.2},
                    Case{"korvane", "binary", "-C1KB", "", "reset", 0.35, 1.2},
                    Case{"korvane", "nmea", "-C1KN", "", "reset", 0.35, 1.2},
                    Case{"talvex", "binary", "-C1TB", "cold", "cold", 2.95, 5.0},
                    Case{"korvane", "binary", "-C1KB", "cold", "cold", 2.95, 5.0}),
    [](const testing::TestParamInfo<Case>& param) {
      return std::string(param.param.protocol + 2) + (*param.param.start ? "_cold" : "_plain");
    });

TEST(Ttff, RefusesAKindTheProtocolHasNot) {
  TempFolder folder("vestor-ttff");
  for (auto [protocol, kind, kinds] :
       {std::tuple{"-C1KB", "warm", "cold, reset"}, std::tuple{"-C1TN", "cold", "reset"},
        std::tuple{"-C1TB", "reset", "cold, warm, hot"}}) {
    Child vestor = spawn(VESTOR_BINARY, {"--ttff=1", std::string("--start=") + kind, protocol},
                         folder.path);
    std::string out;
    EXPECT_EQ(finish(vestor, out, 30.0), 2) << out;
    EXPECT_NE(out.find(std::string("no '") + kind + "' start; its kinds are " + kinds),
              std::string::npos)
        << out;
  }
  for (std::vector<std::string> args : {std::vector<std::string>{"--ttff=0"},
                                         {"--ttff=2", "--timeout=never"},
                                         {"--ttff=2", "--bogus"}}) {
    Child bad = spawn(VESTOR_BINARY, args, folder.path);
    std::string out;
    EXPECT_EQ(finish(bad, out, 30.0), 2) << args.back() << ": " << out;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.at("TTFF.TXT")));
}

// Ctrl+C during the second start: the summary of the first, the file, and the recording of
// everything up to the stop, the first restart command included.
TEST(Ttff, CtrlCEndsWithTheStartsDoneAndTheRecordingWhole) {
  TempFolder folder("vestor-ttff");
  Simulator sim("talvex", "binary", folder.path);
  ASSERT_EQ(sim.device.rfind("/dev/", 0), 0u) << sim.output;
  Child vestor = spawn(VESTOR_BINARY,
                       {"--ttff=5", "--start=cold", "--com1=" + sim.device, "-C1TB", "-Rttff.cap"},
                       folder.path);
  std::string out;
  read_until(vestor, out, "start 1 (cold): ", 60.0);
  ASSERT_NE(out.find("start 1 (cold): "), std::string::npos) << out;
  ::kill(vestor.pid, SIGINT);
  EXPECT_EQ(finish(vestor, out, 30.0), 1) << out;
  EXPECT_NE(out.find("stopped after 1 of 5 starts\n1 starts, 0 failed"), std::string::npos) << out;
  EXPECT_EQ(start_lines(folder.read("TTFF.TXT")).size(), 1u);
  // The 1303 with word 7 = 0x8005, as sent (header words 0x81FF, 1303, 2, 0x0700 ...).
  const std::string capture = folder.read("ttff.cap");
  const std::string command("\xFF\x81\x17\x05\x02\x00\x00\x07", 8);
  size_t at = capture.find(command);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(capture.substr(at + 10, 4), std::string("\x00\x00\x05\x80", 4));
}
