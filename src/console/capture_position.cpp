#include "console/capture_position.h"

#include <cstdio>
#include <string>

#include "console/screen_output.h"
#include "console/text_format.h"
#include "console/written_files.h"
#include "vestor.h"

void show_capture_position(Vestor& v) {
  if (!v.shell.capture_position_marked) return;
  v.shell.capture_position_marked = false;
  if (v.shell.capture_file == nullptr) return;
  // The field runs to the end of the second prompt line (columns 63-78): it is blanked to
  // that width, so that a shorter count after a step back leaves no digits of a longer one.
  char text[32];
  std::snprintf(text, sizeof text, "BYTES: %ld", capture_file_position(v));
  std::string field(text);
  if (field.size() < kCaptureCountWidth) field.resize(kCaptureCountWidth, ' ');
  put_text_at(v, field, 42, 63);
}

void present_screen(Vestor& v) {
  show_capture_position(v);
  flush_written_files(v);
  if (v.shell.paint_side_panels != nullptr) v.shell.paint_side_panels(v);
  v.host.presenter.present(v.host.screen);
}
