/*
 * Writes the capture byte count only when it is marked, dropping the mark even if no capture file
 * is open, and does so before each presentation.
 */
#include "shell/capture_position.h"

#include <cstdio>

#include "shell/playback_source.h"
#include "shell/screen_output.h"
#include "vestor.h"

void show_capture_position(Vestor& v) {
  if (!v.shell.capture_position_marked) return;
  v.shell.capture_position_marked = false;
  if (v.shell.capture_file == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "BYTES: %ld", capture_file_position(v));
  put_text_at(v, text, 42, 63);
}

void present_screen(Vestor& v) {
  show_capture_position(v);
  v.host.presenter.present(v.host.screen);
}
