/*
 * Writes text at the screen's position, clipped to one row when a place is given.
 */
#include "console/screen_output.h"

#include <algorithm>
#include <string>

#include "vestor.h"

namespace {

bool is_control_byte(char c) {
  // Where char is signed, bytes from 0x80 up would otherwise be negative and count as control
  // bytes.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

}  // namespace

void put_text_at(Vestor& v, std::string_view text, int row, int col) {
  TextScreen& screen = v.host.screen;
  screen.set_position(row, col);
  const int last_col = row == kScreenRows ? kScreenCols - 1 : kScreenCols;
  // Past the last column the subtraction could go negative and become a huge size_t.
  text = text.substr(0, col <= last_col ? static_cast<size_t>(last_col - col + 1) : 0);
  if (std::none_of(text.begin(), text.end(), is_control_byte)) {
    screen.write(text);
    return;
  }
  std::string shown(text);
  std::replace_if(shown.begin(), shown.end(), is_control_byte, ' ');
  screen.write(shown);
}

void write_text(Vestor& v, std::string_view text) { v.host.screen.write(text); }

void ring_bells(Vestor& v, int count) {
  for (int i = 0; i < count; ++i) v.host.screen.write_char('\a');
}
