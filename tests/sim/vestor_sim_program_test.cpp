// The vestor-sim program: its options, a capture written at once, and a receiver on a
// pseudo-terminal whose path it prints.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "rig/rig.h"
#include "sim/capture_generation.h"
#include "sim_frames.h"

namespace {

// One run of the program: spawn fills it in, the test reads `out` while it is open, and finish
// closes the pipe and reaps the process. If no pipe could be made, both fields stay -1.
struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output
};

// `args` is taken by value because execv wants writable char pointers, which point into these
// strings until the program image is replaced.
Child spawn(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(fds[0]);
    std::vector<char*> argv;
    std::string bin = VESTOR_SIM_BINARY;
    argv.push_back(bin.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and finish then returns 127, a status no test here expects.
    _exit(127);
  }
  // The parent must drop its write end, or read_all would never see end of file after the child
  // exits.
  close(fds[1]);
  c.out = fds[0];
  return c;
}

// Blocks until every write end of the pipe is closed, so it suits only runs that end by
// themselves, and it must come before finish, which closes `fd`.
std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

// Closing the read end before waiting keeps a child that is still writing from blocking forever on
// a full pipe. A child ended by a signal gives -1, distinct from any exit status.
int finish(Child& c) {
  int status = 0;
  close(c.out);
  waitpid(c.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(VestorSimProgram, HelpVersionAndRefusedOptions) {
  Child c = spawn({"--help"});
  std::string help = read_all(c.out);
  EXPECT_EQ(finish(c), 0);
  for (const char* opt : {"--pty", "--device", "--family", "--format", "--seed", "--speed"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
  Child version = spawn({"--version"});
  EXPECT_EQ(read_all(version.out), "vestor-sim " VESTOR_VERSION "\n");
  EXPECT_EQ(finish(version), 0);
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--family", "nobody"}, {"--format", "xml"}, {"--speed", "0"}, {"--seed", "x"},
           {"--bogus"}, {"--device"}}) {
    Child bad = spawn(args);
    EXPECT_EQ(finish(bad), 2) << args[0];
  }
}

TEST(VestorSimProgram, WritesACaptureOfTheSecondsAsked) {
  Rig rig;  // for its temporary folder
  std::string path = rig.path("sim.cap");
  Child c = spawn({"--seconds", "20", "--seed", "7", "--output", path});
  // Waiting for the exit first means the capture file is complete when it is read below.
  EXPECT_EQ(finish(c), 0);
  SimOptions o;
  o.seed = 7;
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The same options and length, run inside the test, must give identical bytes, so the output may
  // depend on nothing else, such as the wall clock.
  EXPECT_EQ(bytes, generate_capture_bytes(o, 20));
  EXPECT_EQ(frames_numbered(read_all_frames(bytes), 1000).size(), 20u);
}

TEST(VestorSimProgram, WritesAnNmeaCapture) {
  Rig rig;  // for its temporary folder
  std::string path = rig.path("sim.nmea");
  Child c = spawn({"--format", "nmea", "--family", "korvane", "--seconds", "5", "--output", path});
  EXPECT_EQ(finish(c), 0);
  SimOptions o;
  o.format = SimFormat::Nmea;
  o.family = SimFamily::Korvane;
  std::ifstream f(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> expected = generate_capture_bytes(o, 5);
  EXPECT_EQ(text, std::string(expected.begin(), expected.end()));
  EXPECT_EQ(text.substr(0, 7), "$GPGGA,");
  EXPECT_NE(text.find("$GPGLL,"), std::string::npos);
}

TEST(VestorSimProgram, PlaysAKorvaneBinaryReceiver) {
  // With neither --output nor --pty, the frames arrive on standard output.
  Child c = spawn({"--family", "korvane", "--seconds", "5"});
  std::string out = read_all(c.out);
  EXPECT_EQ(finish(c), 0);
  std::vector<ReadFrame> frames = read_all_frames(std::vector<uint8_t>(out.begin(), out.end()));
  EXPECT_EQ(frames_numbered(frames, 103).size(), 5u);
  EXPECT_EQ(frames_numbered(frames, 102).size(), 5u);
  EXPECT_TRUE(frames_numbered(frames, 1000).empty());
}

TEST(VestorSimProgram, PrintsThePseudoTerminalItServes) {
  Child c = spawn({"--pty", "--speed", "20"});
  std::string line;
  // Read byte by byte up to the newline: the program keeps running, so waiting for end of file
  // would hang.
  char ch;
  while (read(c.out, &ch, 1) == 1 && ch != '\n') line += ch;
  ASSERT_FALSE(line.empty());
  int fd = open(line.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << line;
  std::vector<uint8_t> got;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (frames_numbered(read_all_frames(got), 1000).size() < 5 &&
         std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    // The 100 ms limit lets the loop recheck its ten-second deadline even when nothing arrives.
    if (poll(&p, 1, 100) <= 0) continue;
    uint8_t buf[1024];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) got.insert(got.end(), buf, buf + n);
  }
  EXPECT_GE(frames_numbered(read_all_frames(got), 1000).size(), 5u);
  close(fd);
  kill(c.pid, SIGTERM);
  // An unhandled SIGTERM would make finish return -1, so 0 shows that the program caught it and
  // exited normally.
  EXPECT_EQ(finish(c), 0) << "ends cleanly on SIGTERM";
}
