/*
 * Reduces the timed starts to counts and time statistics, then formats them for printing and for
 * the results file. ttff_summary comes first: both summary writers take its result and use its
 * counts to decide whether there are times to show. Printed times have one decimal, those in the
 * file three.
 */
#include "report/ttff_summary.h"

#include <algorithm>
#include <cstdio>

#include "report/accuracy_figures.h"

namespace {

// The buffer is fixed, so a result longer than 255 characters is cut there.
std::string text(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string fix_text(const TtffStart& s) {
  return text("%.6f %.6f %.1f", s.latitude, s.longitude, s.altitude);
}

}  // namespace

TtffSummary ttff_summary(const std::vector<TtffStart>& starts) {
  TtffSummary s;
  std::vector<double> seconds;
  for (const TtffStart& start : starts) {
    ++s.starts;
    if (start.fixed)
      seconds.push_back(start.seconds);
    else
      ++s.failed;
  }
  // With no fix at all the times stay 0.0; front() and back() below need a non-empty list.
  if (seconds.empty()) return s;
  std::sort(seconds.begin(), seconds.end());
  s.min = seconds.front();
  s.max = seconds.back();
  const size_t n = seconds.size();
  // Sorted times 30, 32, 36 and 50 give (32 + 36) / 2 = 34; with three times it is the one at
  // index 1.
  s.median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
  s.p95 = holding_fraction(seconds, 0.95);
  return s;
}

std::string ttff_start_line(const TtffStart& s, double timeout) {
  std::string line = text("start %d (%s): ", s.number, s.kind.c_str());
  if (!s.fixed) return line + text("no fix within %.0f s", timeout);
  return line + text("%.1f s, fix %s m, %d satellites", s.seconds, fix_text(s).c_str(),
                     s.satellites);
}

std::string ttff_summary_line(const TtffSummary& s) {
  std::string line = text("%d starts, %d failed", s.starts, s.failed);
  // More starts than failures means at least one fix; without this test the unset zeros would
  // print as times.
  if (s.starts > s.failed)
    line += text("; time to first fix min %.1f s, median %.1f s, 95 %% %.1f s, max %.1f s", s.min,
                 s.median, s.p95, s.max);
  return line;
}

std::string ttff_file_text(const std::vector<TtffStart>& starts, const TtffSummary& summary) {
  std::string out;
  for (const TtffStart& s : starts) {
    if (s.fixed)
      out += text("%d\t%s\t%.3f\t%s\t%d\n", s.number, s.kind.c_str(), s.seconds,
                  fix_text(s).c_str(), s.satellites);
    else
      out += text("%d\t%s\t-\t-\t-\n", s.number, s.kind.c_str());
  }
  out += text("\nSTARTS: %d\tFAILED: %d\t", summary.starts, summary.failed);
  if (summary.starts > summary.failed)
    out += text("MIN: %.3f\tMEDIAN: %.3f\tP95: %.3f\tMAX: %.3f\t", summary.min, summary.median,
                summary.p95, summary.max);
  return out + "\n";
}
