/*
 * Passes positions, text and bells straight to the host's screen, holding no state here.
 */
#include "console/screen_output.h"

#include "vestor.h"

void put_text_at(Vestor& v, std::string_view text, int row, int col) {
  v.host.screen.set_position(row, col);
  v.host.screen.write(text);
}

void write_text(Vestor& v, std::string_view text) { v.host.screen.write(text); }

void ring_bells(Vestor& v, int count) {
  // A zero or negative count writes nothing.
  for (int i = 0; i < count; ++i) v.host.screen.write_char('\a');
}
