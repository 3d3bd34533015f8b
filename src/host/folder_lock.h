// An advisory lock on a folder, held while one VESTOR uses the settings files in it, so that a
// second one started in the same folder can tell and leave the files alone. The folder itself
// is locked (a settings file is replaced by a rename, so a lock on it would not last).
#pragma once

#include <string>

enum class FolderLockResult {
  Held,         // this run holds the folder
  InUse,        // another process holds it
  Unavailable,  // the folder cannot be opened or locked at all (no lock, nothing to tell)
};

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `dir` (the current folder when empty) without waiting. A lock already
  // held by this object is released first.
  FolderLockResult acquire(const std::string& dir);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
