/*
 * Runs one serial device with a reader thread that polls it, passes each byte to the sink and
 * wakes the main loop. The constructor makes the first attempt to open the device before that
 * thread starts; afterwards the thread itself lets a failed device go and retries after a pause. A
 * mutex guards the descriptor, the saved line settings, the fault text and the stall flag, since
 * sends can come from another thread. Shutdown sets the stop flag, wakes the thread through a
 * pipe, joins it and only then restores and releases the device.
 */
#include "host/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "host/device_lock.h"
#include "host/serial_line_termios.h"

namespace {

std::string error_text(int err) { return std::strerror(err); }

// Rounds to the nearest millisecond for values from zero up: 0.0296 s gives 29.6 + 0.5, cut to 30.
int millis(double seconds) { return static_cast<int>(seconds * 1000.0 + 0.5); }

void set_modem_lines(int fd, bool on) {
  int lines = TIOCM_DTR | TIOCM_RTS;
  // Plain terminals and pseudo-terminals have no modem lines; that is not a failure.
  (void)::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &lines);
}

// Lets bytes already handed to the device go out before its settings change, for at most a
// second so that a stuck line cannot hold up the close.
void drain_output(int fd) {
  for (int i = 0; i < 100; ++i) {
    int queued = 0;
    // A device that cannot report its queue counts as drained.
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    ::usleep(10000);
  }
}

}  // namespace

PosixSerialPort::PosixSerialPort(Presenter& waker, std::string device,
                                 const LineSettings& settings, ByteSink sink, double retry_seconds)
    : waker_(waker),
      device_(std::move(device)),
      settings_(settings),
      sink_(std::move(sink)),
      retry_seconds_(retry_seconds > 0.0 ? retry_seconds : 1.0) {
  // Without a pipe both ends stay -1, and the reader falls back to short timed waits that check
  // `stop_`.
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
  try_open();
  try {
    reader_ = std::thread([this] { run(); });
  } catch (const std::system_error& e) {
    set_fault(std::string("cannot start the reader: ") + e.what());
  }
}

PosixSerialPort::~PosixSerialPort() {
  // Set before the pipe is written, so that a reader woken in `wait_for_stop` finds the flag
  // already true.
  stop_.store(true, std::memory_order_release);
  if (wake_pipe_[1] >= 0) {
    char c = 1;
    (void)!::write(wake_pipe_[1], &c, 1);
  }
  // The join comes before the release because the reader uses `fd_` without the lock.
  if (reader_.joinable()) reader_.join();
  {
    std::lock_guard<std::mutex> hold(lock_);
    release_device_locked();
  }
  for (int fd : wake_pipe_)
    if (fd >= 0) ::close(fd);
}

std::string PosixSerialPort::fault() const {
  std::lock_guard<std::mutex> hold(lock_);
  return fault_;
}

void PosixSerialPort::set_fault(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  fault_ = text;
}

bool PosixSerialPort::try_open() {
  std::string refused;
  int fd = claim_device(device_, refused);
  if (fd < 0) {
    set_fault(refused);
    return false;
  }
  // The reason arrives as finished text, so `errno` is read before `release_device` can change it.
  auto fail = [&](const std::string& why) {
    release_device(fd);
    set_fault(why);
    return false;
  };
  termios original{};
  if (::tcgetattr(fd, &original) != 0) return fail(error_text(errno));
  termios wanted = original;
  make_raw_termios(wanted, settings_);
  if (::tcsetattr(fd, TCSANOW, &wanted) != 0) return fail(error_text(errno));
  // What waited on the device before it was opened (a pseudo-terminal keeps a program's old
  // output) is not this run's: it is dropped before the first read, and so before a
  // recording takes its first byte.
  (void)::tcflush(fd, TCIFLUSH);
  set_modem_lines(fd, true);

  // From here a problem is only noted: the port opens anyway, and `fault()` returns the note.
  std::string note;
  termios got{};
  if (::tcgetattr(fd, &got) != 0) {
    note = "line settings not read back: " + error_text(errno);
  } else if (std::string diff = termios_mismatch(wanted, got, !is_pseudo_terminal_path(device_));
             !diff.empty()) {
    note = "line settings not taken (" + diff + ") for " + describe_line(settings_);
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    fd_ = fd;
    original_ = original;
    // An empty note clears the fault left by an earlier attempt.
    fault_ = note;
    stalled_ = false;
  }
  fd_open_.store(true, std::memory_order_release);
  waker_.wake();
  return true;
}

// The caller holds `lock_`, so a send may wait while the output drains. Draining comes before the
// original settings return, so queued bytes leave at the speed they were written for. A second
// call does nothing.
void PosixSerialPort::release_device_locked() {
  if (fd_ < 0) return;
  drain_output(fd_);
  set_modem_lines(fd_, false);
  (void)::tcsetattr(fd_, TCSANOW, &original_);
  release_device(fd_);
  fd_ = -1;
  fd_open_.store(false, std::memory_order_release);
}

// Leaves `fd_` at -1, which sends the next round of `run` into its retry branch.
void PosixSerialPort::let_go(const std::string& why) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    release_device_locked();
    fault_ = why;
  }
  waker_.wake();
}

bool PosixSerialPort::wait_for_stop(double seconds) {
  if (stop_.load(std::memory_order_acquire)) return true;
  if (wake_pipe_[0] < 0) {
    // No pipe to be woken through: sleep in short steps so a stop is still seen soon.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis(seconds));
    while (std::chrono::steady_clock::now() < until) {
      if (stop_.load(std::memory_order_acquire)) return true;
      ::usleep(20000);
    }
    return stop_.load(std::memory_order_acquire);
  }
  pollfd p{wake_pipe_[0], POLLIN, 0};
  (void)::poll(&p, 1, millis(seconds));
  // The flag decides, not the poll result: a signal may end the wait early, which merely brings
  // the next attempt forward.
  return stop_.load(std::memory_order_acquire);
}

void PosixSerialPort::run() {
  uint8_t buffer[4096];
  while (!stop_.load(std::memory_order_acquire)) {
    // Read without the lock: while this thread runs, nothing else changes `fd_`.
    if (fd_ < 0) {
      if (wait_for_stop(retry_seconds_)) return;
      try_open();
      continue;
    }
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    int nfds = wake_pipe_[0] >= 0 ? 2 : 1;
    // With the pipe the wait is unlimited; without it, it ends every 100 ms so that `stop_` is
    // checked again.
    int r = ::poll(p, static_cast<nfds_t>(nfds), wake_pipe_[0] >= 0 ? -1 : 100);
    if (r < 0) {
      if (errno == EINTR) continue;
      let_go(error_text(errno));
      continue;
    }
    if (nfds == 2 && p[1].revents != 0) return;  // only a stop writes to the pipe
    // Checked before the hang-up flags, so bytes that arrived before a hang-up still reach the
    // sink.
    if (p[0].revents & POLLIN) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        // The sink runs on this thread without `lock_`, and up to 4096 bytes share one wake.
        for (ssize_t i = 0; i < n; ++i) sink_(buffer[i]);
        waker_.wake();
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      let_go(n == 0 ? "device closed" : error_text(errno));
      continue;
    }
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) let_go("device hung up");
  }
}

// Makes a single attempt and never polls for room; success ends a stall, failure leaves the flag
// as it was.
bool PosixSerialPort::send_now(uint8_t byte) {
  std::lock_guard<std::mutex> hold(lock_);
  if (fd_ < 0) return false;
  ssize_t n = ::write(fd_, &byte, 1);
  if (n == 1) stalled_ = false;
  return n == 1;
}

// Waits for room up to `kSendBoundSeconds`, holding the lock throughout. After a timeout
// `stalled_` cuts later waits to zero, so a stuck device costs the full wait once, not once per
// byte, until a write succeeds.
bool PosixSerialPort::send(uint8_t byte) {
  std::lock_guard<std::mutex> hold(lock_);
  if (fd_ < 0) return false;
  auto until = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(stalled_ ? 0 : millis(kSendBoundSeconds));
  for (;;) {
    ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) {
      stalled_ = false;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // Cut to whole milliseconds: with 0.4 ms left the count is 0 and the send gives up.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      stalled_ = true;
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno != EINTR) return false;
    if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
  }
}
