/*
 * Holds the terminal's state in plain globals, because signal handlers must reach it without locks
 * or allocation. The settings are saved first, raw mode is derived from them, and the taken flag
 * decides whether a restore does anything. Handlers only set flags and poke the wake descriptor,
 * except where the process is about to die.
 */
#include "host/terminal/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_taken = 0;
volatile sig_atomic_t g_saved = 0;
int g_wake_fd = -1;
int g_tty_fd = -1;
struct termios g_saved_settings;
char g_restore_bytes[512];
size_t g_restore_len = 0;
bool g_installed = false;

void poke_wake() {
  if (g_wake_fd >= 0) {
    const char b = 's';
    ssize_t ignored = ::write(g_wake_fd, &b, 1);
    (void)ignored;
  }
}

void write_all(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

// The signal is blocked while its handler runs, so the one raised here is delivered when the
// handler returns, with the default action.
void reraise(int sig) {
  guard_restore_now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_stop_signal(int sig) {
  // The write may change errno under the code that was interrupted, so it is put back.
  const int saved_errno = errno;
  if (g_stop) {
    reraise(sig);
  } else {
    g_stop = 1;
    poke_wake();
  }
  errno = saved_errno;
}

void on_fatal_signal(int sig) { reraise(sig); }

void on_resize(int) {
  const int saved_errno = errno;
  g_resized = 1;
  poke_wake();
  errno = saved_errno;
}

void restore_at_exit() { guard_restore_now(); }

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void guard_install_handlers(int wake_fd) {
  g_wake_fd = wake_fd;
  if (g_installed) return;
  g_installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) install(sig, on_stop_signal, SA_RESTART);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS}) {
    // SA_RESETHAND drops the handler on entry, so a second fault of the same kind during the
    // restore ends the process instead of looping.
    install(sig, on_fatal_signal, static_cast<int>(SA_RESETHAND));
  }
  install(SIGWINCH, on_resize, SA_RESTART);
  std::atexit(restore_at_exit);
}

bool guard_save_terminal(int tty_fd) {
  struct termios t;
  if (::tcgetattr(tty_fd, &t) != 0) return false;
  g_saved_settings = t;
  g_tty_fd = tty_fd;
  g_saved = 1;
  return true;
}

void guard_set_restore_bytes(std::string_view bytes) {
  g_restore_len = std::min(bytes.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_len);
}

void guard_set_taken(bool taken) { g_taken = taken ? 1 : 0; }
bool guard_taken() { return g_taken != 0; }

void guard_restore_now() {
  if (!g_taken) return;
  // Cleared before the writing, so a signal or the exit handler arriving midway does not restore
  // twice.
  g_taken = 0;
  if (g_restore_len > 0) write_all(STDOUT_FILENO, g_restore_bytes, g_restore_len);
  if (g_saved) ::tcsetattr(g_tty_fd, TCSANOW, &g_saved_settings);
}

// Needs guard_save_terminal first: the mode is built from the saved settings, not from the current
// ones.
int guard_enter_raw_mode() {
  if (!g_saved) return -1;
  struct termios t = g_saved_settings;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                      PARMRK | INPCK);
  t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(g_tty_fd, TCSANOW, &t) != 0) return -1;
  return static_cast<unsigned char>(g_saved_settings.c_cc[VERASE]);
}

bool guard_stop_requested() { return g_stop != 0; }
void guard_request_stop() {
  g_stop = 1;
  poke_wake();
}

bool guard_take_resize() {
  if (!g_resized) return false;
  // Cleared before the caller asks for the size, so a later change is reported again.
  g_resized = 0;
  return true;
}
