// A pseudo-terminal pair for tests of the serial device layer: the program opens the slave by
// its path, the test plays the receiver on the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct PtyPair {
  int master = -1;
  int slave = -1;  // held open by the test so the pair stays up while the program reopens it
  std::string path;

  PtyPair() {
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~PtyPair() { unplug(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master >= 0 && !path.empty(); }

  // Both ends closed: the device is gone, as an unplugged adapter is.
  void unplug() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
    master = slave = -1;
  }

  void send(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      else if (n < 0 && errno != EINTR && errno != EAGAIN) return;
    }
  }

  // Reads what the program sent until `count` bytes came or `seconds` passed.
  std::vector<uint8_t> receive(size_t count, double seconds = 5.0) const {
    std::vector<uint8_t> out;
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (out.size() < count && std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      uint8_t buf[256];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) out.insert(out.end(), buf, buf + n);
    }
    return out;
  }
};

// Polls `done` until it is true or `seconds` have passed; true when it became true.
template <class F>
bool eventually(F done, double seconds = 5.0) {
  auto until = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The bytes 0, 1, ... 255, 0, 1, ... `count` long.
inline std::vector<uint8_t> counting_bytes(size_t count) {
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i & 0xFF);
  return out;
}

// A child process in a session of its own whose controlling terminal is the slave of `pty`, as
// a shell's terminal is; it lives until the holder ends.
struct SessionOnTerminal {
  pid_t pid = -1;

  explicit SessionOnTerminal(const PtyPair& pty) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      ::setsid();
      // Opened without O_NOCTTY by a session leader with no terminal: it becomes the session's.
      int fd = ::open(pty.path.c_str(), O_RDWR);
      char c = fd >= 0 ? 1 : 0;
      (void)!::write(ready[1], &c, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    if (pid < 0 || ::read(ready[0], &c, 1) != 1 || c != 1) stop();
    ::close(ready[0]);
  }
  ~SessionOnTerminal() { stop(); }
  SessionOnTerminal(const SessionOnTerminal&) = delete;
  SessionOnTerminal& operator=(const SessionOnTerminal&) = delete;

  bool ok() const { return pid > 0; }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
};
