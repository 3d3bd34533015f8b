// The message counter table shown in the menu area while the menu is hidden.
#pragma once

struct Vestor;

// The table's first row of counters and the last row it writes: rows 40-43 hold the status
// fields and the prompt lines, so a table with more non-zero counters than rows 3-39 is cut
// off there instead of running into them or scrolling the screen.
constexpr int kCounterTableFirstRow = 3;
constexpr int kCounterTableLastRow = 39;

// Paints "DTIME" with the run's elapsed seconds and one row per non-zero counter of the selected
// protocol's list and the common list. Writes nothing while the menu is shown or the raw byte
// view is on.
void show_counter_table(Vestor& v);
// The same after a frame: the counters and the elapsed time of this moment are painted when
// the screen is next looked at.
void mark_counter_table(Vestor& v);
// Sets every message counter to 0, the common ones and those without a row included.
void clear_message_counters(Vestor& v);
