// The rover's current fix, kept from the navigation messages of any protocol and read by the
// position sentence sent to an NTRIP mount point.
#pragma once

#include "net/net_state.h"

struct Vestor;
struct Record1000;

const CurrentFix& current_fix(const Vestor& v);

// A TALVEX 1000 geodetic solution, decoded (its flag variables already set).
void note_talvex_fix(Vestor& v, const Record1000& rec);
