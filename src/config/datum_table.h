// The local geodetic datums the program converts positions to in the KORVANE protocols: for
// each number its name, its ellipsoid's difference from WGS-84 and the offset of its centre.
#pragma once

#include <cstdint>

#include "console/protocol_mode.h"
#include "files/datum_state.h"

// Numbers 1-97 are local datums; 0 is WGS-84 itself.
constexpr unsigned kLastLocalDatum = 97;

// A datum number the selected protocol can have chosen: in TALVEX binary the receiver's own
// numbers (0-188, and 300-304 for its user-defined datums), which it converts to itself; in the
// other protocols the numbers of this table.
constexpr bool datum_number_in_range(ProtocolMode protocol, unsigned n) {
  if (protocol == TalvexBinary) return n <= 188 || (n >= 300 && n <= 304);
  return n <= kLastLocalDatum;
}

struct DatumEntry {
  const char* name;
  char ellipsoid;  // 'A'-'P', see ellipsoid_difference
  int16_t dx, dy, dz;  // metres, from the local datum's centre to WGS-84's
};

// a(WGS-84) - a(local) in metres, and f(WGS-84) - f(local) x 10^4.
struct EllipsoidDifference {
  double delta_a;
  double delta_f_e4;
};

// The datum of number n; 0 and every number above the table give "WGS-84" with no shift.
const DatumEntry& datum_entry(unsigned n);
EllipsoidDifference ellipsoid_difference(char ellipsoid);

// The Molodensky shift from WGS-84 to the datum, at a WGS-84 position: what a position page
// subtracts from a received position to show it on the datum.
DatumShift molodensky_shift(const DatumEntry& datum, const GeodeticPosition& at);
