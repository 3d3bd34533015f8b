#include "shown/nav_solution_fields.h"

#include <cstdio>
#include <cstring>

#include "console/text_format.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr const char* kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr uint32_t kSecondsPerDay = 86400;

// The day of the week of a GPS seconds-of-week value; a value of a week or more has none.
const char* day_name(uint32_t seconds) {
  uint32_t day = seconds / kSecondsPerDay;
  return day < std::size(kDayNames) ? kDayNames[day] : "   ";
}

}  // namespace

SolutionTexts solution_texts(const Vestor& v, const SolutionHeader& h, int type_letters) {
  return solution_texts(v.nav.invalid, v.nav.type, v.pages.utc_seen, h, type_letters);
}

SolutionTexts solution_texts(const InvalidFlags& inval, const TypeFlags& type, bool utc_seen,
                             const SolutionHeader& h, int type_letters) {
  SolutionTexts t{};
  t.time = gps_time_of_week(h.gps_seconds, h.gps_nanoseconds);
  t.utc_from_1108 = utc_seen;

  std::memcpy(t.invalid, "     ", 6);
  if (inval.a) t.invalid[0] = 'A';
  if (inval.d) t.invalid[1] = 'D';
  if (inval.n) t.invalid[2] = 'N';
  if (inval.h) t.invalid[3] = 'H';
  if (inval.v) t.invalid[4] = 'V';

  std::memcpy(t.type, "    ", 5);
  t.type[type_letters] = '\0';
  if (type.p) t.type[0] = 'P';
  if (type.a) t.type[1] = 'A';
  if (type.d) t.type[2] = 'D';
  if (type_letters > 3 && type.w) t.type[3] = 'W';

  t.status = navigation_status(inval, type);
  return t;
}

void show_solution_header(Vestor& v, const SolutionHeader& h, const SolutionTexts& t) {
  put_formatted_at(v, 1, 7, "%5s", t.status);
  // Word 12 is unsigned for the filter but, like every 16-bit word shown with %d, is printed
  // as a signed value.
  put_formatted_at(v, 1, 21, "%4d", static_cast<int16_t>(h.satellites_used));
  put_formatted_at(v, 2, 7, "%5s", t.invalid);
  if (std::strlen(t.type) == 4)
    put_formatted_at(v, 3, 8, "%4s", t.type);
  else
    put_formatted_at(v, 3, 9, "%3s", t.type);

  show_gps_time(v, t.time, h.gps_nanoseconds);
  put_formatted_at(v, 5, 41, "%s", day_name(h.gps_seconds));
  put_formatted_at(v, 5, 32, "%4d ", h.gps_week);

  char text[40];
  format_text(text, sizeof text, "%02d/%02d/%02d", h.utc_month, h.utc_day, h.utc_year % 100);
  put_formatted_at(v, 1, 36, "%s", text);
  // While a recent 1108 supplies the UTC time of day, the field is its page's.
  if (!t.utc_from_1108) {
    format_text(text, sizeof text, "%02d:%02d:%02d", h.utc_hours, h.utc_minutes,
                  h.utc_seconds);
    put_formatted_at(v, 2, 34, "  %s", text);
  }
  put_formatted_at(v, 7, 31, "%05d", h.sequence);
  put_formatted_at(v, 7, 39, "%05d", h.measurement_sequence);
}

void show_error_estimates(Vestor& v, const ErrorEstimates& e, int clock_col) {
  put_formatted_at(v, 22, 7, "%9.2G", e.ehpe * 0.01);
  put_formatted_at(v, 23, 7, "%9.2G", e.evpe * 0.01);
  put_formatted_at(v, 24, 7, "%9.2G", e.ete * 0.01);
  put_formatted_at(v, 25, 7, "%9.2G", e.ehve * 0.01);
  put_formatted_at(v, 22, clock_col, "%10.0f", e.clock_bias * 0.01);
  put_formatted_at(v, 23, clock_col + 1, "%9.2G", e.clock_bias_sigma * 0.01);
  put_formatted_at(v, 24, clock_col, "%10.0f", e.clock_drift * 0.01);
  put_formatted_at(v, 25, clock_col + 1, "%9.2G", e.clock_drift_sigma * 0.01);
}

void write_covariance_line(Vestor& v, double time, const ErrorEstimates& e) {
  std::FILE* f = v.shell.extraction_file;
  write_formatted(f, "%16.9f \t%9.2G \t%9.2G \t%9.2G \t%9.2G \t%10.0f \t%9.2G \t%10.0f \t%9.2G\n",
               time, e.ehpe * 0.01, e.evpe * 0.01, e.ehve * 0.01, e.ete * 0.01,
               e.clock_bias * 0.01, e.clock_bias_sigma * 0.01, e.clock_drift * 0.01,
               e.clock_drift_sigma * 0.01);
}
