// The commands that put the counter table in the menu area: hiding the menu (the N key when the
// menu goes off) and RESET COUNTERS (F12).
#pragma once

struct Vestor;

// Blanks the menu area, turns menu shown off and paints the counter table.
void show_counters_in_menu_area(Vestor& v);
// RESET COUNTERS: notes a new run start time, clears the message counters, then shows the
// table in the blanked menu area.
void reset_counters_command(Vestor& v);
