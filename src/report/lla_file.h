// Reading an LLA extraction file: the header line, one line a fix, and the "PERCENT NAV"
// summary when the extraction ended with one. The three line formats of the protocols differ
// only in the time column's width and decimals (TALVEX binary and NMEA "%16.9f", KORVANE
// binary "%10.3f"), so every line is read as seven numbers apart.
#pragma once

#include <string>
#include <vector>

struct LlaFix {
  double time = 0.0;  // the file's time column: seconds of the GPS week, or of the UTC day
  double longitude = 0.0;
  double latitude = 0.0;
  double height = 0.0;
  double east = 0.0;  // the Delta columns: offsets from the reference position, metres
  double north = 0.0;
  double up = 0.0;
  int line = 0;  // its line number in the file, from 1
};

struct LlaFile {
  std::vector<LlaFix> fixes;
  bool summary = false;  // the file ends with the "PERCENT NAV" line
  long accepted = 0;     // its NAV and TOTAL counts
  long total = 0;
};

// Reads `text`, the whole file. Returns "" and fills `out`, or says why the text is not an LLA
// extraction with at least one fix (an empty file, no header, a line that does not parse, named
// by its number, a latitude or longitude out of range).
std::string read_lla_file(const std::string& text, LlaFile& out);

// The time column as seconds since the first fix: a step back of more than half a day where
// the time had passed a day is the end of the GPS week (604,800 s), one below a day the end of
// the UTC day (86,400 s). Smaller steps back are kept as they are.
std::vector<double> elapsed_times(const std::vector<LlaFix>& fixes);
