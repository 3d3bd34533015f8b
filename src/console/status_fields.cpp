/*
 * Paints or blanks the status labels and reloads the main colours from the configuration.
 */
#include "console/status_fields.h"

#include <string>

#include "console/screen_output.h"
#include "vestor.h"

// The fast label takes precedence; with `on` true but neither flag set, nothing is written.
void show_xtract_status(Vestor& v, bool on) {
  if (!on) {
    put_text_at(v, std::string(14, ' '), 40, 63);
  } else if (v.bin.fast_extract) {
    put_text_at(v, "FXTRACT ON", 40, 63);
  } else if (v.shell.xtract) {
    put_text_at(v, "XTRACT ON", 40, 63);
  }
}

void show_filter_status(Vestor& v, bool on) {
  if (v.shell.raw_byte_view) return;
  // Nine blanks cover exactly the label's nine characters.
  put_text_at(v, on ? "FILTER ON" : "         ", 41, 63);
}

void restore_main_colours(Vestor& v) {
  v.host.screen.set_background(v.config.colours.main_background);
  v.host.screen.set_text_color(v.config.colours.main_data);
}
