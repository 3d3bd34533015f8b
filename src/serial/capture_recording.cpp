#include "serial/capture_recording.h"

#include "vestor.h"

void start_recording(Vestor& v, std::FILE* capture) {
  v.shell.capture_file = capture;
  v.shell.recording = capture != nullptr;
}

void stop_recording(Vestor& v) {
  if (v.shell.capture_file != nullptr) std::fclose(v.shell.capture_file);
  v.shell.capture_file = nullptr;
  v.shell.recording = false;
}

void record_sent_byte(Vestor& v, uint8_t byte) {
  if (v.shell.recording && v.shell.capture_file != nullptr) std::fputc(byte, v.shell.capture_file);
}
