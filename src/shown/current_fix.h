// The rover's current fix, kept from the navigation messages of any protocol and read by the
// position sentence sent to an NTRIP mount point.
#pragma once

#include "net/net_state.h"

struct Vestor;

CurrentFix current_fix(const Vestor& v);

// A TALVEX 1000 geodetic solution, once its page has kept the record and the flag variables
// (display/page_state.h): the fix is worked out from them when asked.
void note_talvex_fix(Vestor& v);

// A KORVANE navigation solution (103, 153), once its status and position are kept in the
// KORVANE state: the satellites used, whether it is differential, the HDOP and UTC in seconds
// of day.
void note_korvane_fix(Vestor& v, int satellites, bool differential, double hdop,
                      double utc_seconds);

// An NMEA GGA sentence, once the NMEA solution holds it: its altitude and geoid separation.
void note_nmea_fix(Vestor& v, double altitude, double geoid_separation);
