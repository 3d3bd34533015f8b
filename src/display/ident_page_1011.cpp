// The receiver identification page (message 1011): one line on the prompt line.
#include <cstdio>
#include <string_view>

#include "console/prompt_line.h"
#include "console/text_format.h"
#include "display/nav_pages.h"
#include "vestor.h"

void show_message_1011(Vestor& v, const Record1011& rec) {
  // Each text ends at its first NUL or at its field's 20 characters, whichever comes first.
  // The line is cut at the prompt line's 78 columns so that it never wraps past the screen's
  // last row, and control bytes in the texts are shown as blanks: a line feed or a carriage
  // return from the receiver would otherwise move the text off the prompt line or scroll the
  // whole screen.
  char text[160];
  format_text(text, sizeof text,
                "RECEIVER CHANNELS: %.*s  SW VERSION: %.*s  SW DATE: %.*s  SW OPTIONS: %.*s",
                kIdentFieldLength, rec.channels, kIdentFieldLength, rec.software_version,
                kIdentFieldLength, rec.software_date, kIdentFieldLength, rec.software_options);
  for (char& c : text) {
    if (c == '\0') break;
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  std::string_view line(text);
  show_prompt_message(v, line.substr(0, 78));
}
