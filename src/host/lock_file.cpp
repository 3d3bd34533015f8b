/*
 * Opens the lock file, creating it if needed, and takes a flock that lasts while fd_ stays open.
 */
#include "host/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LockFile::~LockFile() { release(); }

LockFileResult LockFile::acquire(const std::string& dir, const std::string& name) {
  release();
  std::string path = dir.empty() ? name : dir + "/" + name;
  // Read-only is enough for flock. O_NONBLOCK keeps a FIFO of this name from stalling the open,
  // and O_CLOEXEC keeps a program started later from inheriting the lock.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return LockFileResult::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close can change errno.
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockFileResult::InUse : LockFileResult::Unavailable;
  }
  fd_ = fd;
  return LockFileResult::Held;
}

void LockFile::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}
