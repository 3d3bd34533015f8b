/*
 * Turns the text of an LLA extraction into a list of fixes, and the fixes' time column into
 * seconds since the first one. read_lla_file walks the text once, moving from header to fixes to
 * summary, after which only blank lines are accepted. The first line that does not suit its place
 * ends the reading with a message. elapsed_times works on the resulting fixes and needs them in
 * file order, since it compares neighbours.
 */
#include "report/lla_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr double kSecondsOfDay = 86400.0;
constexpr double kSecondsOfWeek = 604800.0;
constexpr int kColumns = 7;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Seven numbers apart, and nothing else on the line.
bool read_numbers(std::string_view s, double (&values)[kColumns]) {
  const char* p = s.data();
  const char* end = s.data() + s.size();
  for (double& value : values) {
    while (p < end && is_blank(*p)) ++p;
    // std::from_chars does not accept a leading plus, so it is stepped over here.
    if (p < end && *p == '+') ++p;
    auto [next, ec] = std::from_chars(p, end, value);
    // from_chars also reads "inf" and "nan" as numbers; they are refused here, before they can
    // reach the sums and scales.
    if (ec != std::errc() || !std::isfinite(value)) return false;
    p = next;
    // A number has to end at a blank or at the line's end, so "1.5x" is refused.
    if (p < end && !is_blank(*p)) return false;
  }
  while (p < end && is_blank(*p)) ++p;
  return p == end;
}

bool is_header(std::string_view s) {
  return s.starts_with("Time") && s.find("Longitude") != std::string_view::npos &&
         s.find("Delta Alt") != std::string_view::npos;
}

bool read_summary(std::string_view s, LlaFile& out) {
  if (!s.starts_with("PERCENT NAV:")) return false;
  double percent = 0.0;
  // sscanf needs a terminated string, which a string_view is not, hence the copy.
  out.summary = std::sscanf(std::string(s).c_str(), "PERCENT NAV: %lf NAV: %ld TOTAL: %ld",
                            &percent, &out.accepted, &out.total) == 3;
  return out.summary;
}

std::string line_error(int number, const char* what) {
  return "line " + std::to_string(number) + " " + what;
}

}  // namespace

std::string read_lla_file(const std::string& text, LlaFile& out) {
  out = LlaFile{};
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return "the file is empty";
  bool header = false;
  bool ended = false;  // the summary line was read: only blank lines may follow
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t newline = text.find('\n', start);
    size_t stop = newline == std::string::npos ? text.size() : newline;
    std::string_view line = trimmed(std::string_view(text).substr(start, stop - start));
    // Without a final newline this passes the text's size, which ends the loop.
    start = stop + 1;
    // Blank lines are counted too, so the number matches the line in the file.
    ++number;
    if (line.empty()) continue;
    if (ended) return line_error(number, "follows the summary line");
    if (!header) {
      if (!is_header(line)) return "the file is not an LLA extraction: line " +
                                   std::to_string(number) + " is not its header line";
      header = true;
      continue;
    }
    if (read_summary(line, out)) {
      ended = true;
      continue;
    }
    double v[kColumns];
    if (!read_numbers(line, v)) {
      // With no fix read yet the whole text is taken to be of another kind; later on, only the
      // line is blamed.
      if (out.fixes.empty())
        return "the file is not an LLA extraction: line " + std::to_string(number) +
               " is not seven numbers";
      return line_error(number, "does not parse: it is not seven numbers");
    }
    if (std::fabs(v[1]) > 180.0 || std::fabs(v[2]) > 90.0) {
      if (out.fixes.empty())
        return "the file is not an LLA extraction: line " + std::to_string(number) +
               " has no longitude and latitude in degrees";
      return line_error(number, "does not parse: its longitude or latitude is out of range");
    }
    out.fixes.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], number});
  }
  if (out.fixes.empty()) return "the file holds no fixes";
  return "";
}

std::vector<double> elapsed_times(const std::vector<LlaFix>& fixes) {
  std::vector<double> t;
  t.reserve(fixes.size());
  double added = 0.0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    if (i > 0) {
      const double before = fixes[i - 1].time;
      // After 604799 a time of 0 adds a week and gives 1 s; after 86399 a time of 1 adds a day and
      // gives 2 s. The sum stays for the later fixes.
      if (before - fixes[i].time > kSecondsOfDay / 2)
        added += before >= kSecondsOfDay ? kSecondsOfWeek : kSecondsOfDay;
    }
    t.push_back(fixes[i].time + added - fixes.front().time);
  }
  return t;
}
