// The built-in test, dead-reckoning initialisation and elevation mask commands of the TALVEX
// binary receivers.
#pragma once

struct Vestor;

// F8: message 1300; the results come back in message 1100.
void talvex_built_in_test(Vestor& v);

// F7: the dead-reckoning settings (kept for the run and offered as the next defaults; a
// received 1071 replaces them), then "INITIALIZING DR" and message 1270.
void talvex_dead_reckoning(Vestor& v);

// Ctrl+F8: the elevation mask in degrees, sent in milliradians as message 1212.
void talvex_elevation_mask(Vestor& v);
