// The status fields at the right of rows 40 and 41, and the main colours every page returns to.
#pragma once

struct Vestor;

// "XTRACT ON" / "FXTRACT ON" at row 40, column 63, or blanks when off.
void show_xtract_status(Vestor& v, bool on);
// "FILTER ON" or blanks at row 41, column 63; nothing while the raw byte view is on.
void show_filter_status(Vestor& v, bool on);
// Sets the screen's current colours back to the main background and the main data colour.
void restore_main_colours(Vestor& v);
