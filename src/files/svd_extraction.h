// Collecting the ephemeris, almanac and UTC parameters of the navigation message words that
// message 1102 passes on, into the work files the report is written from.
#pragma once

#include <string_view>

#include "files/nav_subframes.h"

struct Vestor;

// What the extraction type answer selects.
struct SvdSelection {
  bool ephemeris;
  bool almanac;
  bool utc;
};

// Starts a new SVD extraction from empty state and opens the work files of the selection.
// Returns nullptr, or the name of the file that could not be opened (those opened are
// closed again and the extraction does not start).
const char* start_svd_extraction(Vestor& v, SvdSelection selection);

// Stores what the words of one 1102 carry.
void extract_subframes(Vestor& v, const SubframeWords& words);

// The extraction's prompt line status: kind 1 the text, kind 2 the text and the number.
void show_extraction_status(Vestor& v, std::string_view text, int kind, int number);
