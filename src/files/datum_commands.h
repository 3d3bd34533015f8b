// The datum commands: DATUM SELECT (Ctrl+F6) and DATUM DEFINE (F4), the datum shift the
// KORVANE and NMEA position pages take off received positions, and the position it is
// computed at.
#pragma once

#include <array>
#include <cstdint>

#include "files/datum_state.h"

struct Vestor;

// Ctrl+F6. KORVANE protocols: asks a datum of the table and sets its shift; returns true then,
// and the caller repaints the data screen (show_datum_name puts the message back) and saves
// "vestor.cfg". TALVEX binary: asks the receiver's datum number and sends message 1211.
// TALVEX NMEA: does nothing.
bool datum_select_dialog(Vestor& v);
// F4, TALVEX binary only (the key checks the protocol): asks a user datum's number, ellipsoid
// and offsets and sends message 1210.
void datum_define_dialog(Vestor& v);

// Shows "DATUM SET TO <name>" and computes the shift of datum n at the current position (at
// the reference position of "vestor.cfg" while no position has been received).
void set_datum_shift(Vestor& v, unsigned n);
// "DATUM SET TO <name>" of datum n on the prompt line.
void show_datum_name(Vestor& v, unsigned n);

// The shift a position page takes off each received position.
DatumShift current_datum_shift(const Vestor& v);
// Every position page reports the WGS-84 position it received, before any shift.
void note_current_position(Vestor& v, const GeodeticPosition& p);

// Start-up: says on row 42 when the datum number of "vestor.cfg" was outside the table.
void report_settings_datum(Vestor& v);

// The 14 data words of message 1210 (frame words 6-19) for a user datum.
struct UserDatum {
  uint16_t number;
  double semi_major_axis;     // metres
  double inverse_flattening;
  double dx, dy, dz;          // metres
};
std::array<uint16_t, 14> user_datum_words(const UserDatum& d);
