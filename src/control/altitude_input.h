// F3, the altitude input: the new initialisation altitude, and the TALVEX binary altitude
// command with its clear, force, reference and store choices.
#pragma once

#include <optional>

struct Vestor;

// "NEW ALTITUDE (M) -> " with the reference altitude as default; the answer becomes the
// initialisation altitude. Nothing when cancelled.
std::optional<double> ask_initialisation_altitude(Vestor& v);

// TALVEX binary: message 1219. A clear answered 1 sends the altitude, deviation and choices
// of the previous use again with the clear bits.
void talvex_altitude_input(Vestor& v);
// KORVANE binary: message 204 with the altitude while the receiver navigates in 3D, else the
// position-hold initialisation with it.
void korvane_altitude_input(Vestor& v);
// Both NMEA protocols: the INIT sentence with the altitude.
void nmea_altitude_input(Vestor& v);
