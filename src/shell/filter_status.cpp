/*
 * Overwrites one field in place; the blanks match the text's nine characters.
 */
#include "shell/filter_status.h"

#include "shell/screen_output.h"
#include "vestor.h"

void show_filter_status(Vestor& v, int on) {
  if (v.shell.raw_byte_view) return;
  put_text_at(v, on != 0 ? "FILTER ON" : "         ", 41, 63);
}
