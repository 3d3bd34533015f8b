/*
 * Writes fixes as a GPX 1.1 track with one segment, and reads the date that lets its points carry
 * UTC times. parse_report_date turns the date into a day number, which gpx_track adds to the
 * fixes' seconds through utc_text. Without a day the points have position and height only.
 */
#include "report/gpx_track.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// The name in XML text: the five characters XML reserves are written as entities.
std::string xml_text(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters have no place in XML 1.0 text.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
    }
  }
  return out;
}

// The seconds may run past 86400 and then move the date on, but must not be negative, as / and %
// round toward zero.
std::string utc_text(long day, double seconds) {
  using namespace std::chrono;
  const double whole = std::floor(seconds);
  // Rounding can give 1000 ms, which is carried into the seconds before the date is split off:
  // 86399.9996 becomes 00:00:00.000 of the next day.
  const auto millis = static_cast<long>(std::lround((seconds - whole) * 1000.0));
  const long total = static_cast<long>(whole) + (millis == 1000 ? 1 : 0);
  const sys_days date = sys_days{days{day}} + days{total / 86400};
  const year_month_day ymd{date};
  const long in_day = total % 86400;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), in_day / 3600, in_day / 60 % 60, in_day % 60,
                millis == 1000 ? 0L : millis);
  return text;
}

}  // namespace

std::optional<long> parse_report_date(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char end = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // sscanf would also take blanks and signs within a field, so each position is checked for a
  // digit first.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &end) != 3)
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m},
                                        std::chrono::day{d}};
  // Refuses dates the calendar lacks, such as 2023-02-29.
  if (!ymd.ok()) return std::nullopt;
  return static_cast<long>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

std::string gpx_track(const std::vector<LlaFix>& fixes, const std::string& name,
                      std::optional<long> day) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"VESTOR\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "<trk><name>" + xml_text(name) + "</name><trkseg>\n";
  std::vector<double> elapsed;
  if (day) elapsed = elapsed_times(fixes);
  char line[200];
  for (size_t i = 0; i < fixes.size(); ++i) {
    const LlaFix& f = fixes[i];
    std::snprintf(line, sizeof line, "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.2f</ele>",
                  f.latitude, f.longitude, f.height);
    out += line;
    // Counts on from the first fix instead of using each fix's own time, which starts over at a
    // day's or week's end: a start at 86390 and 20 s elapsed give 00:00:10 on the next day.
    if (day) out += "<time>" + utc_text(*day, fixes.front().time + elapsed[i]) + "</time>";
    out += "</trkpt>\n";
  }
  out += "</trkseg></trk>\n</gpx>\n";
  return out;
}
