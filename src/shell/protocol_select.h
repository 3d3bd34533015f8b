// Alt+F2: steps the selected message protocol KORVANE binary -> KORVANE NMEA -> TALVEX
// binary -> TALVEX NMEA -> KORVANE binary, repaints and saves "vestor.cfg".
#pragma once

struct Vestor;

void select_next_protocol(Vestor& v);
