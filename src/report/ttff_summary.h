// The time-to-first-fix test's results: one record a start, the summary of the starts that
// found a fix (min, median, 95th percentile, max) and the failures, as printed and as written
// to "TTFF.TXT": a tab-separated line a start (number, kind, seconds, fix, satellites; a start
// with no fix has "-" for each of the last three), a blank line, then the summary line.
#pragma once

#include <string>
#include <vector>

struct TtffStart {
  int number = 0;  // from 1
  std::string kind;
  bool fixed = false;
  double seconds = 0.0;  // from the command's last byte to the fix, wall clock
  double latitude = 0.0, longitude = 0.0, altitude = 0.0;  // degrees, metres
  int satellites = 0;
};

struct TtffSummary {
  int starts = 0;
  int failed = 0;
  double min = 0.0, median = 0.0, p95 = 0.0, max = 0.0;  // of the starts with a fix
};

TtffSummary ttff_summary(const std::vector<TtffStart>& starts);

// "start 3 (cold): 34.2 s, fix 51.477928 -0.001454 45.9 m, 7 satellites", or "... no fix
// within 300 s".
std::string ttff_start_line(const TtffStart& s, double timeout);
std::string ttff_summary_line(const TtffSummary& s);
std::string ttff_file_text(const std::vector<TtffStart>& starts, const TtffSummary& summary);
