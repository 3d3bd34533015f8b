// The NMEA dispatcher: one handler per sentence name, then the closing steps every sentence
// runs (local offsets, solution filter, extraction line, filter status, counter table).
#pragma once

#include <string_view>

#include "nmea/nmea_fields.h"

struct Vestor;

using NmeaHandler = void (*)(Vestor&, const NmeaFields&);

struct NmeaSentenceRow {
  std::string_view name;   // the whole field 0, compared exactly
  std::string_view label;  // its counter in the counter table
  NmeaHandler handler;  // null: counted only
};

// Splits the collected text after the '$' (`length` bytes, writable), counts and handles the
// sentence when its name is known, and runs the closing steps in every case.
void dispatch_nmea_sentence(Vestor& v, char* text, int length);

// East, north and up of the current position from the reference position, the reference
// height taken off the up offset, stored in the solution.
void update_nmea_offsets(Vestor& v);
