// The menu area's four function-key menu pages and the two command bars under them.
#pragma once

struct Vestor;

// Paints menu page 1-4 (any other number paints page 1 and makes the page number 1) and turns
// menu shown on; does nothing during playback.
void show_menu_page(Vestor& v, int page);
// Paints the playback command bar over rows 15-18 of the menu area.
void show_playback_bar(Vestor& v);
