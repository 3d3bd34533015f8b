// The datum shift the position pages take off each received latitude and longitude. Until the
// local datums are built, positions are shown in WGS-84: the shift is zero.
#pragma once

struct Vestor;

struct DatumShift {
  double latitude_rad = 0.0;
  double longitude_rad = 0.0;
  double height_m = 0.0;
};

inline DatumShift current_datum_shift(const Vestor&) { return {}; }
