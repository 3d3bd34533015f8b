// The real program on a pseudo-terminal of 80 x 43, read byte for byte: every bell it rings
// reaches the terminal, NO_COLOR gives the monochrome rendering, and a terminal without an
// alternate screen is left cleared. A run that cannot show its screen (output not a terminal,
// an unknown or dumb terminal type) ends with status 1 before writing any file.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "rig/rig.h"

namespace {

struct TerminalRun {
  std::string before_keys;  // what the terminal received up to the first key
  std::string output;       // everything the terminal received
  int status = -1;
};

// Reads what the program writes for `seconds`, or until it ends (then true).
bool read_for(int master, double seconds, std::string& out) {
  auto until = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return true;  // EIO: the program's side has closed
    out.append(buf, static_cast<size_t>(n));
  }
  return false;
}

// A folder whose settings open no serial device: the machine's own ports are left alone.
struct NoPortsRig : Rig {
  NoPortsRig() { write_file("vestor.ini", "GPS  COM0 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"); }
};

// One thing done to the terminal once the screen is up: typing a key, or changing the
// window's size; then the output is read until it shows `until` (at most 10 s), or for a
// moment when no text is awaited.
struct Step {
  std::function<void(int master)> act;
  std::string until;
};

Step key(std::string bytes, std::string until = {}) {
  return {[bytes](int master) { (void)!::write(master, bytes.data(), bytes.size()); }, until};
}

Step window(unsigned short rows, unsigned short cols, std::string until) {
  return {[rows, cols](int master) {
            winsize size{};
            size.ws_row = rows;
            size.ws_col = cols;
            ::ioctl(master, TIOCSWINSZ, &size);  // the program's side gets SIGWINCH
          },
          until};
}

// Runs vestor in `dir` with TERM and the given environment, waits for its screen, takes each
// step a moment apart, and collects what it writes until it has ended; `after_step` has the
// output's length after each step.
TerminalRun run_on_terminal(const std::string& dir, const std::string& term,
                            const std::vector<std::string>& env, const std::vector<Step>& steps,
                            std::vector<size_t>* after_step = nullptr) {
  TerminalRun run;
  int master = -1;
  winsize size{};
  size.ws_row = 43;
  size.ws_col = 80;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return run;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::setenv("TERM", term.c_str(), 1);
    ::unsetenv("NO_COLOR");
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execl(VESTOR_BINARY, "vestor", static_cast<char*>(nullptr));
    _exit(127);
  }
  bool ended = false;
  // The menu's title is drawn once the screen is up.
  for (int i = 0; i < 100 && !ended && run.output.find("CFG OPTIONS") == std::string::npos; ++i)
    ended = read_for(master, 0.1, run.output);
  ended = ended || read_for(master, 0.3, run.output);
  run.before_keys = run.output;
  for (const Step& step : steps) {
    if (ended) break;
    const size_t from = run.output.size();
    step.act(master);
    if (step.until.empty()) {
      ended = read_for(master, 0.3, run.output);
    } else {
      for (int i = 0; i < 100 && !ended && run.output.find(step.until, from) == std::string::npos; ++i)
        ended = read_for(master, 0.1, run.output);
      ended = ended || read_for(master, 0.1, run.output);  // the rest of that screen
    }
    if (after_step != nullptr) after_step->push_back(run.output.size());
  }
  if (!ended) read_for(master, 10.0, run.output);
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs vestor in `dir` with standard input from /dev/null and standard output and error into
// the file `out` of the folder; returns its exit status.
int run_without_terminal(const std::string& dir, const std::string& out) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    int in = ::open("/dev/null", O_RDONLY);
    int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || file < 0) _exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::setenv("TERM", "xterm", 1);
    ::execl(VESTOR_BINARY, "vestor", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TerminalRun run_on_terminal(const std::string& dir, const std::string& term,
                            const std::vector<std::string>& env,
                            const std::vector<std::string>& keys) {
  std::vector<Step> steps;
  for (const std::string& k : keys) steps.push_back(key(k));
  return run_on_terminal(dir, term, env, steps);
}

size_t count_of(const std::string& s, char c) {
  size_t n = 0;
  for (char x : s) n += x == c ? 1 : 0;
  return n;
}

// Sequences that set a text or background colour (8, 16 or 256 colours).
bool sets_colours(const std::string& s) {
  static const std::regex kColour("\x1b\\[(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38;5;[0-9]+|48;5;[0-9]+)m");
  return std::regex_search(s, kColour);
}

}  // namespace

TEST(ProgramOnTerminal, EveryBellReachesTheTerminal) {
  NoPortsRig rig;
  // E is no command: two bells each time.
  TerminalRun run = run_on_terminal(rig.dir, "xterm-256color", {}, {"e", "e", "q"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(count_of(run.output, '\a') - count_of(run.before_keys, '\a'), 4u);
}

TEST(ProgramOnTerminal, NoColorGivesTheMonochromeRendering) {
  NoPortsRig rig;
  TerminalRun coloured = run_on_terminal(rig.dir, "xterm-256color", {}, {"q"});
  ASSERT_EQ(coloured.status, 0);
  EXPECT_TRUE(sets_colours(coloured.output));
  for (const char* setting : {"NO_COLOR=1", "NO_COLOR=yes"}) {
    TerminalRun plain = run_on_terminal(rig.dir, "xterm-256color", {setting}, {"q"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_FALSE(sets_colours(plain.output)) << setting;
    EXPECT_NE(plain.output.find("CFG OPTIONS"), std::string::npos);
  }
  // An empty NO_COLOR asks for nothing.
  TerminalRun empty = run_on_terminal(rig.dir, "xterm-256color", {"NO_COLOR="}, {"q"});
  EXPECT_TRUE(sets_colours(empty.output));
}

TEST(ProgramOnTerminal, ATerminalWithoutAnAlternateScreenIsLeftCleared) {
  NoPortsRig rig;
  const std::string clear = "\x1b[H\x1b[J";  // the clear of both terminal types
  for (const char* term : {"vt100", "linux"}) {
    TerminalRun run = run_on_terminal(rig.dir, term, {}, {"q"});
    ASSERT_EQ(run.status, 0) << term;
    size_t last_clear = run.output.rfind(clear);
    ASSERT_NE(last_clear, std::string::npos) << term;
    // Nothing of the program's screen is drawn after it.
    EXPECT_EQ(run.output.find("CFG", last_clear), std::string::npos) << term;
    EXPECT_GT(last_clear, run.before_keys.size()) << term;
  }
}

TEST(ProgramOnTerminal, AScreenThatCannotBeShownEndsTheRunBeforeAnyFileIsWritten) {
  {
    Rig rig;
    EXPECT_EQ(run_without_terminal(rig.dir, "out"), 1);
    EXPECT_EQ(folder_names(rig.dir), std::vector<std::string>{"out"});
    EXPECT_EQ(rig.read_file("out"), "vestor: the output is not a terminal (TERM=xterm)\n");
  }
  // An unknown type, and a type that cannot place the cursor: refused the same way.
  for (const char* term : {"nosuchterm", "dumb"}) {
    Rig rig;
    TerminalRun run = run_on_terminal(rig.dir, term, {}, {"q"});
    EXPECT_EQ(run.status, 1) << term;
    EXPECT_NE(run.output.find("vestor: cannot use this terminal"), std::string::npos)
        << term << ": " << run.output;
    EXPECT_EQ(run.output.find("CFG OPTIONS"), std::string::npos) << term;
    EXPECT_TRUE(folder_names(rig.dir).empty()) << term;
  }
}

// A window made too small while a prompt waits shows the size notice; made large enough
// again, the whole screen comes back, the prompt with it, before the prompt is answered.
TEST(ProgramOnTerminal, AResizeDuringAPromptShowsTheNoticeThenTheWholeScreen) {
  NoPortsRig rig;
  std::vector<size_t> after;
  TerminalRun run = run_on_terminal(
      rig.dir, "xterm-256color", {},
      {key("\033OQ", "LATITUDE (+N/-S DEG)"), window(30, 80, "Please enlarge the window."),
       window(43, 80, "LATITUDE (+N/-S DEG)"), key("\033"), key("q")},
      &after);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_GE(after.size(), 3u);
  const std::string asked = run.output.substr(0, after[0]);
  const std::string small = run.output.substr(after[0], after[1] - after[0]);
  const std::string large = run.output.substr(after[1], after[2] - after[1]);
  EXPECT_NE(asked.find("LATITUDE (+N/-S DEG)"), std::string::npos);
  EXPECT_NE(small.find("VESTOR needs at least 80 x 43"), std::string::npos) << small;
  EXPECT_NE(large.find("CFG OPTIONS"), std::string::npos) << "the top rows are back";
  EXPECT_NE(large.find("LATITUDE (+N/-S DEG)"), std::string::npos) << "so is the prompt";
}
