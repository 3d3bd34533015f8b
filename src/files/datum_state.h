// The datum shift that the KORVANE and NMEA position pages take off every received position,
// and the position it is computed at. Zero from start-up until a datum is selected.
#pragma once

// Latitude and longitude in radians, height in metres.
struct DatumShift {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

// A geodetic position on WGS-84: latitude and longitude in radians, height in metres.
struct GeodeticPosition {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

struct DatumState {
  DatumShift shift;
  // The position last reported by the receiver in any protocol, WGS-84, before any shift.
  GeodeticPosition current_position;
  bool position_known = false;
  // A datum number of "vestor.cfg" outside the datum table: the value read, told once on the
  // prompt line when the screen is up; 0 when the number read was in the table.
  unsigned rejected_settings_datum = 0;
};
