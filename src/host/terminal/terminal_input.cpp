#include "host/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

#include "host/terminal/terminal_guard.h"

namespace {

constexpr uint8_t kCtrlC = 0x03;

void set_flags(int fd) {
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  int fd_fl = ::fcntl(fd, F_GETFD);
  if (fd_fl >= 0) ::fcntl(fd, F_SETFD, fd_fl | FD_CLOEXEC);
}

}  // namespace

TerminalInput::TerminalInput(int input_fd) : input_fd_(input_fd) {
  int fds[2];
  if (::pipe(fds) == 0) {
    wake_read_ = fds[0];
    wake_write_ = fds[1];
    set_flags(wake_read_);
    set_flags(wake_write_);
  }
}

TerminalInput::~TerminalInput() {
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
}

double TerminalInput::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool TerminalInput::stop_requested() const { return stop_ || guard_stop_requested(); }

void TerminalInput::request_stop() {
  stop_ = true;
  wake();
}

void TerminalInput::wake() {
  if (wake_write_ < 0) return;
  const char b = 'w';
  ssize_t ignored = ::write(wake_write_, &b, 1);  // a full pipe already wakes the reader
  (void)ignored;
}

void TerminalInput::drain_wake() {
  char buf[64];
  while (wake_read_ >= 0 && ::read(wake_read_, buf, sizeof buf) > 0) {
  }
}

void TerminalInput::read_available() {
  if (at_end_) return;
  char buf[256];
  for (;;) {
    // Standard input is not switched to non-blocking (it is shared with the shell); poll
    // first and read only what is there.
    struct pollfd p{input_fd_, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    if ((p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    ssize_t n = ::read(input_fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      at_end_ = true;
      return;
    }
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)), now());
    if (static_cast<size_t>(n) < sizeof buf) return;
  }
}

std::optional<KeyEvent> TerminalInput::take_decoded() {
  // With no bytes held there is no key: the clock is not read for it (a busy loop asks on
  // every pass).
  while (decoder_.pending()) {
    std::optional<KeyEvent> k = decoder_.next(now());
    if (!k) break;
    if (k->character == kCtrlC && (k->shift_flags & kShiftCtrl) && !(k->shift_flags & kShiftAlt)) {
      request_stop();  // a break
      continue;
    }
    return k;
  }
  return std::nullopt;
}

std::optional<KeyEvent> TerminalInput::poll_key() {
  if (!ready_) {
    // Looking at standard input costs a system call; a busy loop asks for a key once per run
    // of bytes, so it looks at most once a millisecond. A key still arrives within about a
    // millisecond, and a pending Esc still becomes a key at its time.
    double t = now();
    if (t - last_look_ >= kLookInterval) {
      read_available();
      last_look_ = t;
    }
    ready_ = take_decoded();
  }
  auto k = ready_;
  ready_.reset();
  return k;
}

void TerminalInput::wait(double seconds) {
  // Bytes not read yet are not looked for here: they end the poll below at once.
  if (!ready_) ready_ = take_decoded();
  if (ready_ || stop_requested()) return;
  double timeout = seconds;
  if (auto d = decoder_.deadline()) timeout = std::min(timeout, *d - now());
  int ms = timeout <= 0 ? 0 : static_cast<int>(std::ceil(timeout * 1000.0));
  if (timeout > 0 && ms == 0) ms = 1;

  struct pollfd fds[2];
  nfds_t n = 0;
  if (wake_read_ >= 0) fds[n++] = {wake_read_, POLLIN, 0};
  const nfds_t input = n;
  if (!at_end_) fds[n++] = {input_fd_, POLLIN, 0};
  int r = ::poll(fds, n, ms);
  if (r > 0) drain_wake();
  // Standard input is read when the poll saw something there, or was cut short by a signal: a
  // wait that ran out, or that a serial reader's wake ended, has just seen it empty. An idle
  // program then makes one system call a wait instead of three.
  if (r < 0 || (input < n && fds[input].revents != 0)) read_available();
  last_look_ = now();
  ready_ = take_decoded();
}
