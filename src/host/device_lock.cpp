#include "host/device_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kInUse = "in use by another program";

// The device numbers of /dev/tty.
constexpr unsigned kTtyMajor = 5;
constexpr unsigned kTtyMinor = 0;

// Unix98 pseudo-terminal slaves have the majors 136-143 on Linux.
constexpr unsigned kPtySlaveFirstMajor = 136;
constexpr unsigned kPtySlaveLastMajor = 143;

int open_device(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool is_exclusive(int fd) {
#ifdef TIOCGEXCL
  int exclusive = 0;
  return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
#else
  (void)fd;
  return false;
#endif
}

// The controlling terminal field of /proc/PID/stat (the 7th, counted after the command name in
// parentheses, which may itself hold blanks and parentheses); -1 when it cannot be read.
long stat_tty_field(const char* pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  std::FILE* f = std::fopen(path, "re");
  if (f == nullptr) return -1;
  char text[1024];
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = '\0';
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return -1;
  // state, ppid, pgrp, session, then tty_nr
  char state = 0;
  long ppid = 0, pgrp = 0, session = 0, tty = 0;
  if (std::sscanf(p + 1, " %c %ld %ld %ld %ld", &state, &ppid, &pgrp, &session, &tty) != 5)
    return -1;
  return tty;
}

// The character device of an existing path, or 0 when it is none.
dev_t character_device(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  return st.st_rdev;
}

}  // namespace

pid_t controlling_terminal_process(dev_t rdev) {
  if (rdev == 0) return 0;
  // /dev/tty stands for the controlling terminal of whoever opens it: this program's own.
  if (major(rdev) == kTtyMajor && minor(rdev) == kTtyMinor) return ::getpid();
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return 0;
  const unsigned want_major = major(rdev);
  const unsigned want_minor = minor(rdev);
  pid_t found = 0;
  while (dirent* e = ::readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
    long tty = stat_tty_field(e->d_name);
    if (tty <= 0) continue;
    // The kernel's encoding: minor in bits 0-7 and 20-31, major in bits 8-19.
    auto t = static_cast<unsigned long>(tty);
    unsigned tty_major = static_cast<unsigned>((t >> 8) & 0xFFF);
    unsigned tty_minor = static_cast<unsigned>((t & 0xFF) | ((t >> 12) & 0xFFF00));
    if (tty_major == want_major && tty_minor == want_minor) {
      found = static_cast<pid_t>(std::strtol(e->d_name, nullptr, 10));
      break;
    }
  }
  ::closedir(proc);
  return found;
}

bool is_pseudo_terminal_path(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  if (normal.rfind("/dev/pts/", 0) == 0) return true;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  unsigned m = major(st.st_rdev);
  return m >= kPtySlaveFirstMajor && m <= kPtySlaveLastMajor;
}

bool is_run_only_device(const std::string& path) {
  return is_pseudo_terminal_path(path) || controlling_terminal_process(character_device(path)) != 0;
}

int claim_device(const std::string& path, std::string& why) {
  auto owned_text = [](pid_t owner) {
    return "the terminal of process " + std::to_string(owner) + ", not taken over";
  };
  // A path that names another session's terminal now is refused without even an open. This
  // look only ever refuses: the path may name something else by the open below, so what the
  // open reached is checked again through its descriptor.
  if (pid_t owner = controlling_terminal_process(character_device(path)); owner != 0) {
    why = owned_text(owner);
    return -1;
  }
  int fd = open_device(path);
  if (fd < 0) {
    why = errno == EBUSY ? kInUse : std::strerror(errno);
    return -1;
  }
  auto fail = [&](const std::string& text) {
    ::close(fd);
    why = text;
    return -1;
  };
  // The device the descriptor holds, whatever the path names by now (a link may have been
  // turned to another terminal between the look above and the open).
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISCHR(st.st_mode) || !::isatty(fd)) return fail(std::strerror(ENOTTY));
  if (pid_t owner = controlling_terminal_process(st.st_rdev); owner != 0)
    return fail(owned_text(owner));
  // An exclusive terminal refuses other opens, except to the superuser: respect it anyway.
  if (is_exclusive(fd)) return fail(kInUse);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail(errno == EWOULDBLOCK ? kInUse : std::strerror(errno));
  (void)::ioctl(fd, TIOCEXCL);
  why.clear();
  return fd;
}

void release_device(int fd) {
  if (fd < 0) return;
  (void)::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

bool descriptor_finds_device_held(int fd) {
  if (is_exclusive(fd)) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  (void)::flock(fd, LOCK_UN);
  return false;
}

bool device_is_held(const std::string& path) {
  dev_t rdev = character_device(path);
  if (rdev == 0) return false;
  if (controlling_terminal_process(rdev) != 0) return true;
  int fd = open_device(path);
  if (fd < 0) return errno == EBUSY;
  bool held = descriptor_finds_device_held(fd);
  ::close(fd);
  return held;
}
