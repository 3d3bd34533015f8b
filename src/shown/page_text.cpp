#include "shown/page_text.h"

#include <cstdarg>
#include <cstdio>

#include "console/screen_output.h"
#include "console/text_format.h"

void put_formatted_at(Vestor& v, int row, int col, const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  int n = format_field_v(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  put_text_at(v, text, row, col);
}
