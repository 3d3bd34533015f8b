/*
 * One helper blanks either prompt row, and a message relies on the text position that helper
 * leaves behind.
 */
#include "shell/prompt_line.h"

#include <string>

#include "shell/screen_output.h"
#include "vestor.h"

namespace {

void clear_line(Vestor& v, int row) {
  static const std::string blanks(78, ' ');
  put_text_at(v, blanks, row, 1);
  // show_prompt_message sets no position itself, so without this its text would start elsewhere.
  v.host.screen.set_position(row, 1);
}

}  // namespace

void clear_prompt_line(Vestor& v) { clear_line(v, kPromptRow); }

void clear_second_prompt_line(Vestor& v) { clear_line(v, kSecondPromptRow); }

void show_prompt_message(Vestor& v, std::string_view message) {
  clear_prompt_line(v);
  write_text(v, message);
}
