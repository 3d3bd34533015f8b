#include "console/capture_position.h"

#include <cstdio>

#include "console/screen_output.h"
#include "console/text_format.h"
#include "console/written_files.h"
#include "vestor.h"

void show_capture_position(Vestor& v) {
  if (!v.shell.capture_position_marked) return;
  v.shell.capture_position_marked = false;
  if (v.shell.capture_file == nullptr) return;
  char text[32];
  format_text(text, sizeof text, "BYTES: %ld", capture_file_position(v));
  put_text_at(v, text, 42, 63);
}

void present_screen(Vestor& v) {
  show_capture_position(v);
  flush_written_files(v);
  v.host.presenter.present(v.host.screen);
}

long capture_file_position(Vestor& v) {
  if (v.shell.capture_file == nullptr) return -1;
  // Asking a stream its position costs a system call; a playback counts its bytes instead.
  if (v.shell.playback) return static_cast<long>(v.shell.playback_position);
  return std::ftell(v.shell.capture_file);
}
