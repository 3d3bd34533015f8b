// The handlers of the KORVANE binary messages, called by the dispatcher with the received
// frame (words from 1; words past the frame read as 0). Each writes its fields on the data
// screen; the dispatcher has already counted the message.
#pragma once

#include "binproto/word_access.h"

struct Vestor;

using KorvaneHandler = void (*)(Vestor&, FrameView);

void handle_korvane_101(Vestor& v, FrameView frame);  // built-in test results
void handle_korvane_102(Vestor& v, FrameView frame);  // visible satellites
void handle_korvane_103(Vestor& v, FrameView frame);  // navigation solution
void handle_korvane_104(Vestor& v, FrameView frame);  // almanac record
void handle_korvane_105(Vestor& v, FrameView frame);  // almanac header
void handle_korvane_106(Vestor& v, FrameView frame);  // differential status
void handle_korvane_107(Vestor& v, FrameView frame);  // power management
void handle_korvane_111(Vestor& v, FrameView frame);  // channel measurements
void handle_korvane_112(Vestor& v, FrameView frame);  // ephemeris received
void handle_korvane_113(Vestor& v, FrameView frame);  // iono and UTC received
void handle_korvane_117(Vestor& v, FrameView frame);  // serial port settings
void handle_korvane_153(Vestor& v, FrameView frame);  // navigation solution with clock fields
void handle_korvane_counted_only(Vestor& v, FrameView frame);

// "%8lu " of the 32-bit value at word n, at row 6, column 36 (the SETTIME field).
void show_korvane_time_tag(Vestor& v, FrameView frame, int n);
// The time tag at word n of a message whose page is painted when seen, before its snapshot
// takes it: a tag narrower than one waiting to be painted (the cells past it keep what the
// wider one wrote) has what is pending painted first, so that painting only the latest tag
// leaves the cells painting every one would. Each painter of a tag calls
// `korvane_time_tag_painted` after painting it.
void note_unpainted_time_tag(Vestor& v, FrameView frame, int n);
void korvane_time_tag_painted(Vestor& v);
