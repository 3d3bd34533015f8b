/*
 * Replaces the menu with the counter table, restarting the elapsed time and the counters first for
 * a reset.
 */
#include "display/counter_keys.h"

#include "display/counter_table.h"
#include "shell/screen_output.h"
#include "shell/timing.h"
#include "vestor.h"

namespace {

// The menu area is rows 1-18, columns 61-79.
void blank_menu_area(Vestor& v) {
  for (int row = 1; row <= 18; ++row) put_text_at(v, "                   ", row, 61);
}

}  // namespace

void show_counters_in_menu_area(Vestor& v) {
  blank_menu_area(v);
  // Must precede the table call, which paints nothing while the menu is shown.
  v.shell.menu_shown = false;
  show_counter_table(v);
}

void reset_counters_command(Vestor& v) {
  v.shell.run_start_time = wall_clock_seconds(v);
  clear_message_counters(v);
  show_counters_in_menu_area(v);
}
