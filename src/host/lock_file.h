// An advisory lock held through a small file of its own, such as "vestor.lock" beside the
// settings files: a second program that finds it held can tell that it is not alone. The file
// itself is never written or removed (removing it would let two programs hold two files of
// the same name); its lock ends with the process.
#pragma once

#include <string>

enum class LockFileResult {
  Held,         // this run holds the lock
  InUse,        // another process holds it
  Unavailable,  // the lock file cannot be created or locked (a read-only folder...)
};

class LockFile {
 public:
  LockFile() = default;
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock on `name` in `dir` (the current folder when empty) without waiting, creating
  // the file when it is missing. A lock already held by this object is released first.
  LockFileResult acquire(const std::string& dir, const std::string& name);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
