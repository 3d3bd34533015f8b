#include "console/written_files.h"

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
  // A capture file that takes no more bytes fails the recording as a failed append does: the
  // main loop then closes it and ends the recording.
  if (link.file != nullptr && std::fflush(link.file) != 0) {
    link.file = nullptr;
    link.active.store(false, std::memory_order_release);
    link.failed.store(true, std::memory_order_release);
  }
}
