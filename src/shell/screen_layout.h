// The screen's fixed parts: the data screen labels of each protocol, the version and the
// repaint of the whole screen. The status fields are in console/status_fields.h.
#pragma once

#include "shell/shell_state.h"

struct Vestor;

constexpr const char* kVersionText = "V 4.90";  // "V " and the version number

// Paints the data screen's labels for the selected protocol in the main text colour.
void paint_labels(Vestor& v);
// Clears the screen to the main background; unless the raw byte view is on, paints the
// labels, the version and then the menu page or the counter table.
void repaint_screen(Vestor& v);
// What a page below the shell asked for (ShellState::repaint): the labels, the menu page and
// the labels, or the whole screen (repaint_screen).
void repaint_as_asked(Vestor& v, Repaint what);
// "V 4.90" in the link status field (row 20, column 70).
void show_version(Vestor& v);
// Blanks the menu area (rows 1-18, columns 61-79).
void clear_menu_area(Vestor& v);
