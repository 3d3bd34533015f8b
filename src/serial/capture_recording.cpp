#include "serial/capture_recording.h"

#include <cerrno>

#include "host/file_replace.h"

#include "vestor.h"

namespace {

void note_protocol(Vestor& v) {
  v.serial.capture.skip_zero.store(v.shell.protocol == KorvaneNmea, std::memory_order_relaxed);
}

// Caller holds link.lock.
void append_byte(CaptureLink& link, uint8_t byte) {
  if (link.file == nullptr) return;
  ++link.appended;
  if (std::fputc(byte, link.file) == EOF) {
    link.error.store(errno != 0 ? errno : EIO, std::memory_order_relaxed);
    link.file = nullptr;
    link.active.store(false, std::memory_order_release);
    link.failed.store(true, std::memory_order_release);
  }
}

}  // namespace

void start_recording(Vestor& v, std::FILE* capture) {
  if (v.shell.recording) stop_recording(v);
  note_protocol(v);
  CaptureLink& link = v.serial.capture;
  {
    std::lock_guard<std::mutex> hold(link.lock);
    link.file = capture;
    link.appended = 0;
    link.sync_asked_at = 0;
    link.failed.store(false, std::memory_order_relaxed);
    link.error.store(0, std::memory_order_relaxed);
    link.active.store(capture != nullptr, std::memory_order_release);
  }
  // A file the system cannot sync is recorded as before, only not put on the disk each beat.
  if (capture != nullptr) link.sync.start(::fileno(capture));
  v.shell.capture_file = capture;
  v.shell.recording = capture != nullptr;
}

void stop_recording(Vestor& v) {
  CaptureLink& link = v.serial.capture;
  {
    // Detach first: once the lock is released the reader can no longer reach the file.
    std::lock_guard<std::mutex> hold(link.lock);
    link.file = nullptr;
    link.active.store(false, std::memory_order_release);
    link.failed.store(false, std::memory_order_relaxed);
  }
  if (v.shell.capture_file != nullptr) std::fclose(v.shell.capture_file);
  // What the close handed the system goes on the disk too, before the recording is over.
  link.sync.finish();
  v.shell.capture_file = nullptr;
  v.shell.recording = false;
}

void record_sent_byte(Vestor& v, uint8_t byte) {
  if (!v.shell.recording) return;
  note_protocol(v);
  CaptureLink& link = v.serial.capture;
  {
    std::lock_guard<std::mutex> hold(link.lock);
    append_byte(link, byte);
  }
}

void append_received_byte(CaptureLink& link, uint8_t byte) {
  if (byte == 0 && link.skip_zero.load(std::memory_order_relaxed)) return;
  append_byte(link, byte);
}

void capture_housekeeping(Vestor& v) { note_protocol(v); }

int capture_write_problem(Vestor& v, bool check_removed) {
  if (!v.shell.recording) return 0;
  CaptureLink& link = v.serial.capture;
  if (link.failed.load(std::memory_order_acquire)) {
    int err = link.error.load(std::memory_order_relaxed);
    return err != 0 ? err : EIO;
  }
  if (!check_removed) return 0;
  std::lock_guard<std::mutex> hold(link.lock);
  return stream_write_problem(link.file, true);
}
