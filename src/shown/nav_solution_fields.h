// What the geodetic (1000) and earth-centred (1001) solution pages share: time and date
// fields, the INVAL, TYPE and navigation status texts, the navigation filter and the covariance
// extraction line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "binproto/nav_records.h"
#include "shown/gps_time.h"
#include "vestor.h"

struct SolutionTexts {
  GpsTimeOfWeek time;
  char invalid[6];  // INVAL: A, D, N, H, V or blanks
  char type[5];     // TYPE: P, A, D and, for 1000, W
  const char* status;  // "  NAV", " DGPS" or "  ACQ"
  bool utc_from_1108;  // the UTC time of day field is the 1108 page's
};

// Builds the texts from the header and the solution flag variables; `type_letters` is 4 for
// 1000 (with W) and 3 for 1001.
SolutionTexts solution_texts(const Vestor& v, const SolutionHeader& h, int type_letters);
// The same from the flags and the 1108 state kept with a message's snapshot.
SolutionTexts solution_texts(const InvalidFlags& inval, const TypeFlags& type, bool utc_seen,
                             const SolutionHeader& h, int type_letters);

// The navigation status text of those flags: "  ACQ" while any INVAL flag is set, otherwise
// " DGPS" for a differential solution and "  NAV".
inline const char* navigation_status(const InvalidFlags& inval, const TypeFlags& type) {
  if (inval.a || inval.d || inval.n || inval.h || inval.v) return "  ACQ";
  return type.d ? " DGPS" : "  NAV";
}

// Counts the fix and decides whether it passes the solution filter; sets the filtered flag.
inline bool navigation_filter_passes(Vestor& v, const SolutionHeader& h) {
  PageState& p = v.pages;
  ++v.shell.total_solutions;
  const SolutionFilter& f = v.config.filter;
  bool fails = (h.invalid_bits & f.statmask) != 0 ||
               h.satellites_used < static_cast<uint16_t>(f.sats);
  p.filtered = fails ? 1 : 0;
  if (!fails) ++v.shell.accepted_solutions;
  return !fails;
}

// Whether the extraction line of this type is to be written now. Asked for every navigation
// frame, mostly with another type than the one extracted: the types are two or three letters,
// compared one by one rather than through the C library.
inline bool extracting(const Vestor& v, std::string_view type) {
  if (!v.shell.xtract || v.shell.extraction_file == nullptr) return false;
  const std::string& id = v.shell.message_id;
  if (id.size() != type.size()) return false;
  for (size_t i = 0; i < type.size(); ++i)
    if (id[i] != type[i]) return false;
  return true;
}

// Writes the fields both pages share: STAT, SATS, INVAL, TYPE, time, week, day, date, UTC,
// SEQ and M. The TYPE text goes at column 8 with 4 letters, at column 9 with 3.
void show_solution_header(Vestor& v, const SolutionHeader& h, const SolutionTexts& t);

// EHPE, EVPE, ETE, EHVE at column 7, and the clock column at `clock_col` (bias and drift;
// their deviations one column further right).
void show_error_estimates(Vestor& v, const ErrorEstimates& e, int clock_col);

// Appends the "COV" extraction line.
void write_covariance_line(Vestor& v, double time, const ErrorEstimates& e);
