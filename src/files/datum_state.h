// The datum shift that the KORVANE and NMEA position pages take off every received position
// (computed at PositionState::received). Zero from start-up until a datum is selected.
#pragma once

#include "shown/position_state.h"

// Latitude and longitude in radians, height in metres.
struct DatumShift {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

struct DatumState {
  DatumShift shift;
  // A datum number of "vestor.cfg" outside the datum table: the value read, told once on the
  // prompt line when the screen is up; 0 when the number read was in the table.
  unsigned rejected_settings_datum = 0;
};
