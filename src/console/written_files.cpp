#include "console/written_files.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "host/ordered_writer.h"
#include "vestor.h"

void flush_extraction_file(Vestor& v) {
  // The extraction pipeline writes out everything appended so far before this returns; a
  // failed write stays on its error (or a plain stream's error flag) for the watch to report.
  if (v.shell.extraction_writer != nullptr)
    v.shell.extraction_writer->flush();
  else if (v.shell.extraction_file != nullptr)
    std::fflush(v.shell.extraction_file);
}

void flush_written_files(Vestor& v) {
  flush_extraction_file(v);
  CaptureLink& link = v.serial.capture;
  if (!link.active.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(link.lock);
  if (link.file == nullptr) return;
  // A capture file that takes no more bytes, or whose disk did not take what it was handed,
  // fails the recording as a failed append does: the main loop then closes it and ends the
  // recording.
  int err = std::fflush(link.file) != 0 ? (errno != 0 ? errno : EIO) : link.sync.error();
  if (err != 0) {
    link.error.store(err, std::memory_order_relaxed);
    link.file = nullptr;
    link.active.store(false, std::memory_order_release);
    link.failed.store(true, std::memory_order_release);
    return;
  }
  // What the beat handed the system is put on the disk off this thread: a pulled power cord
  // then loses about as much of the recording as a killed program does.
  if (link.appended != link.sync_asked_at) {
    link.sync_asked_at = link.appended;
    link.sync.ask();
  }
}
