#include "host/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

std::string path_in(const std::string& dir, const std::string& name) {
  return (dir.empty() || name.front() == '/') ? name : dir + "/" + name;
}

}  // namespace

std::FILE* open_shared(const std::string& dir, const std::string& name, ShareMode mode) {
  if (name.empty()) return nullptr;
  std::string path = path_in(dir, name);
  int flags = 0;
  const char* fmode = "rb";
  int lock = LOCK_SH;
  switch (mode) {
    case ShareMode::ReadDenyWrite:
      flags = O_RDONLY;
      fmode = "rb";
      lock = LOCK_SH;
      break;
    case ShareMode::WriteDenyWrite:
      flags = O_WRONLY | O_CREAT;
      fmode = "wb";
      lock = LOCK_EX;
      break;
    case ShareMode::AppendDenyWrite:
      flags = O_WRONLY | O_CREAT | O_APPEND;
      fmode = "ab";
      lock = LOCK_EX;
      break;
    case ShareMode::ReadWriteDenyWrite:
      flags = O_RDWR;
      fmode = "r+b";
      lock = LOCK_EX;
      break;
    case ShareMode::CreateReadWriteDenyWrite:
      flags = O_RDWR | O_CREAT;
      fmode = "w+b";
      lock = LOCK_EX;
      break;
  }
  // Opened without waiting, so that a FIFO with nobody at its other end cannot stop the
  // program; the stream itself then blocks as usual.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return nullptr;
  if (int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (::flock(fd, lock | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  // Truncate only once the lock is ours, so a file another writer holds is left intact; and
  // only a file with something in it. Cutting an empty file to nothing tells ext4 that the file
  // is being replaced, and it then writes the whole file out to disk at the close, where the
  // program would wait for it (60 ms for a playback's 178 MB position file).
  struct stat st {};
  const bool replaces =
      mode == ShareMode::WriteDenyWrite || mode == ShareMode::CreateReadWriteDenyWrite;
  if (replaces && (::fstat(fd, &st) != 0 || st.st_size != 0) && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, fmode);
  if (f == nullptr) ::close(fd);
  return f;
}

bool held_by_a_writer(const std::string& dir, const std::string& name) {
  if (name.empty()) return false;
  int fd = ::open(path_in(dir, name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}
