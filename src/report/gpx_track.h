// The GPX track of an LLA file: one track point a fix with its latitude, longitude and height
// (the file's Altitude column, metres). The LLA files hold no date: a point gets a time only
// when the caller says which day the time column counts from, and is then that day's midnight
// plus the column's seconds (counted on across a week's or day's end), written as the file
// counts it: GPS time in the binary protocols' files, UTC in the NMEA ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/lla_file.h"

// Days since 1970-01-01 of a "YYYY-MM-DD" date; nothing for a text that is not a real date.
std::optional<long> parse_report_date(const std::string& text);

// The GPX 1.1 text. `name` names the track; `day` is nothing for points without times.
std::string gpx_track(const std::vector<LlaFix>& fixes, const std::string& name,
                      std::optional<long> day);
