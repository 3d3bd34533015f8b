// The larger KORVANE binary display pages: visible satellites, built-in test, navigation
// status, position, velocity, channel table and differential status. They write at fixed
// places of the data screen in the main data colour.
#pragma once

#include "binproto/word_access.h"

struct Vestor;

// Message 102: the visible satellites table and the time tag, painted when seen from its words
// (decoded into the table then).
void take_korvane_visible_satellites(Vestor& v, FrameView frame);
// The table as kept: its count at (2, 23) and twelve lines at rows 2-13, column 46.
void show_korvane_visible_satellites(Vestor& v);

// The built-in test page: its template (when the test command is acknowledged) and the
// results of message 101.
void show_korvane_bit_template(Vestor& v);
void show_korvane_bit_results(Vestor& v, FrameView frame);

// Parts of the navigation message page; k is the word offset (0 for 103, 2 for 153). The
// status is taken for every message (the fix, its bells, the initialisation it sends) and
// shown when the page is painted.
void take_korvane_navigation_status(Vestor& v, FrameView frame, int k);
void show_korvane_navigation_status(Vestor& v, FrameView frame, int k);
void show_korvane_velocity(Vestor& v, FrameView frame, int k);
void show_korvane_channel_table(Vestor& v, FrameView frame, int k);

// Message 106.
void show_korvane_differential_status(Vestor& v, FrameView frame);
