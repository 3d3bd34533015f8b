// Keeps what a file has been handed on its disk, so that a pulled power cord loses no more of
// it than a killed program does: a thread of its own calls fdatasync on a duplicate of the
// file's descriptor each time it is asked, so the one who asks never waits for the disk.
#pragma once

#include <memory>

class DataSync {
 public:
  // The call that puts a file's data on its disk: 0, or -1 with errno (as fdatasync).
  using SyncCall = int (*)(int fd);

  DataSync();
  ~DataSync();
  DataSync(const DataSync&) = delete;
  DataSync& operator=(const DataSync&) = delete;

  // Starts keeping the file open on `fd` (which stays the caller's), after finish() of the one
  // kept before. False when the system gives no duplicate or no thread: nothing is synced then.
  bool start(int fd);
  // Asks for a sync of what the file holds now and returns at once. Asks that come while a sync
  // runs are met by one more sync after it.
  void ask();
  // Syncs once more, waits for it, and lets the file go. Nothing when none is kept.
  void finish();
  // The errno of the first sync that failed; 0 while every sync succeeded. A file that cannot
  // be synced at all (a FIFO, a terminal) is not a failure: it is left unsynced.
  int error() const;
  // The syncs done since start() (finish() included), for the tests and the benchmarks.
  unsigned syncs() const;

  // What start() uses from then on; fdatasync unless set.
  void set_call(SyncCall call);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};
