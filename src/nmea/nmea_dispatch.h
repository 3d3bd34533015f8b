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

// The talker of a five-letter sentence name that the relaxed reading takes as GP: 0 for GP,
// 1-7 for GN, GL, GA, GB, BD, GQ and GI; -1 for any other name.
int nmea_talker_index(std::string_view name);

// East, north and up of the current position from the reference position, the reference
// height taken off the up offset, stored in the solution.
void update_nmea_offsets(Vestor& v);
