/*
 * The lock lives exactly as long as the open descriptor in fd_, where -1 means none.
 */
#include "host/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock() { release(); }

FolderLockResult FolderLock::acquire(const std::string& dir) {
  // A flock belongs to one open of the folder, so a second open would find this object's own lock
  // in the way.
  release();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLockResult::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno.
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLockResult::InUse : FolderLockResult::Unavailable;
  }
  fd_ = fd;
  return FolderLockResult::Held;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}
