// The datum shift subtracted from every KORVANE position before it is shown, filtered or
// extracted, and from the latitude and longitude of the NMEA position sentences: latitude and
// longitude in radians, height in metres. No datum is selected yet, so
// the shift is zero.
#pragma once

struct Vestor;

struct DatumShift {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

inline DatumShift current_datum_shift(const Vestor&) { return {}; }
