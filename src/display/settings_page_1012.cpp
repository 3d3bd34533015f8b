// The user settings page (message 1012): elevation mask, solution validity, enable letters,
// platform, time-outs, error limits and the excluded satellites (XSV).
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen_output.h"
#include "console/text_format.h"
#include "display/nav_pages.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr const char* kPlatformNames[] = {" DEF", " STA", " LOW", "LAKE", " SEA", " MED", "HIGH"};
constexpr float kDegreesPer1e3Radian = 0.057295779513082325f;
// The XSV field: row 14 from column 50 up to the menu area at column 61. Four satellites fit.
constexpr int kExcludedFieldWidth = 11;

const char* platform_name(int16_t index) {
  if (index < 0 || index >= static_cast<int>(std::size(kPlatformNames))) return "    ";
  return kPlatformNames[index];
}

}  // namespace

void show_message_1012(Vestor& v, const Record1012& rec) {
  const NavRecords& flags = v.nav;
  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  float mask = static_cast<float>(rec.elevation_mask) * kDegreesPer1e3Radian;
  put_formatted_at(v, 3, 21, "%4.1f", static_cast<double>(mask));

  char text[40];
  format_text(text, sizeof text, "%2d   ", rec.validity_min_satellites);
  if (flags.validity_a) text[3] = 'A';
  if (flags.validity_d) text[4] = 'D';
  put_formatted_at(v, 5, 8, "%5s", text);

  const EnableFlags& e = flags.enable;
  char enable[8] = "       ";
  if (e.w) enable[0] = 'W';
  const uint16_t off_flags[] = {e.c, e.d, e.a, e.s, e.p, e.l};
  for (int k = 0; k < 6; ++k)
    if (!off_flags[k]) enable[k + 1] = "CDASPL"[k];
  put_formatted_at(v, 6, 6, "%6s", enable);

  format_text(text, sizeof text, "%4s", platform_name(rec.platform));
  put_formatted_at(v, 7, 8, "%5s", text);

  put_formatted_at(v, 9, 8, "%5d", rec.cold_start_timeout);
  put_formatted_at(v, 10, 8, "%5d", rec.dgps_timeout);
  put_formatted_at(v, 11, 8, "%5.0f", rec.max_ehpe * 0.01);
  put_formatted_at(v, 12, 8, "%5.0f", rec.max_evpe * 0.01);

  // Excluded satellites in ascending order, "%2d " each, cut at the field's width so that the
  // list neither runs into the menu area nor leaves an earlier, longer list behind.
  std::string excluded;
  for (int n = 1; n <= kSelectableSatellites; ++n) {
    if (flags.satellite_selected[static_cast<size_t>(n - 1)] == 0) {
      format_text(text, sizeof text, "%2d ", n);
      excluded += text;
    }
  }
  if (excluded.size() > kExcludedFieldWidth) excluded.resize(kExcludedFieldWidth);
  put_text_at(v, std::string(kExcludedFieldWidth, ' '), 14, 50);
  put_text_at(v, excluded, 14, 50);
}
