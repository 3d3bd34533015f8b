// The geodetic navigation page (message 1000): time and status, position or its offsets from
// the reference position (delta view), speed and course, error estimates, WCNT, and the "LLA"
// and "COV" extraction lines.
#include <cmath>
#include <cstdio>

#include "console/status_fields.h"
#include "display/nav_pages.h"
#include "display/nav_solution_fields.h"
#include "display/page_text.h"
#include "display/position_format.h"
#include "display/position_offsets.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPer1e8Radian = 5.729577951308232e-7;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kMphPerMetrePerSecond = 2.236936f;
constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr double kSogFactor = 1.8367347;

// WCNT: the share of messages 1000 that carried the W bit, over the messages before this one.
uint32_t w_percentage(const PageState& p) {
  if (p.nav_1000_shown == 0) return 0;
  return static_cast<uint32_t>(uint64_t{p.w_counter} * 100u / p.nav_1000_shown);
}

}  // namespace

void show_message_1000(Vestor& v, const Record1000& rec) {
  PageState& pages = v.pages;
  const SolutionHeader& h = rec.header;
  SolutionTexts t = solution_texts(v, h, 4);
  std::snprintf(pages.navigation_status_text, sizeof pages.navigation_status_text, "%s",
                t.status);

  uint32_t w_percent = w_percentage(pages);
  if (v.nav.type.w) ++pages.w_counter;
  ++pages.nav_1000_shown;

  double latitude = rec.latitude * kDegreesPer1e8Radian;
  double longitude = rec.longitude * kDegreesPer1e8Radian;
  double height = rec.height * 0.01;
  pages.current_position = {rec.latitude * 1e-8, rec.longitude * 1e-8, height};
  double east = 0, north = 0, up = 0;
  if (v.shell.delta_view || v.shell.xtract) {
    position_offsets(latitude, longitude, height, v.config.reference_latitude,
                     v.config.reference_longitude, east, north, up);
    up -= v.config.reference_height;
  }

  const ErrorEstimates& e = rec.errors;
  if (navigation_filter_passes(v, h)) {
    if (extracting(v, "LLA")) {
      double lon = v.shell.remove_sign ? std::fabs(longitude) : longitude;
      double lat = v.shell.remove_sign ? std::fabs(latitude) : latitude;
      std::fprintf(v.shell.extraction_file,
                   "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n",
                   t.time.seconds, lon, lat, height, east, north, up);
      std::fflush(v.shell.extraction_file);
    } else if (extracting(v, "COV")) {
      write_covariance_line(v, t.time.seconds, e);
    }
  }
  show_filter_status(v, pages.filtered);

  show_solution_header(v, h, t);

  if (v.shell.delta_view) {
    put_formatted_at(v, 14, 6, "%12.2f ", north);
    put_formatted_at(v, 15, 6, "%12.2f ", east);
    put_formatted_at(v, 16, 6, "%12.2f", up);
  } else {
    char text[40];
    format_latitude(latitude, text, sizeof text);
    put_formatted_at(v, 14, 6, "%s", text);
    format_longitude(longitude, text, sizeof text);
    put_formatted_at(v, 15, 6, "%s", text);
    std::snprintf(text, sizeof text, "%12.2f", height);
    put_formatted_at(v, 16, 6, "%s", text);
  }

  put_formatted_at(v, 10, 18, "%7.0f", rec.geoidal_separation * 0.01);
  double speed = rec.ground_speed * 0.01;
  double shown_speed = speed;
  if (v.config.speed_units == 1) shown_speed = speed * double{kMphPerMetrePerSecond};
  if (v.config.speed_units == 2) shown_speed = speed * double{kKmhPerMetrePerSecond};
  put_formatted_at(v, 14, 36, "%6.2f", shown_speed);
  put_formatted_at(v, 14, 24, "%6.2f", speed * kSogFactor);
  put_formatted_at(v, 15, 25, "%5.1f" DEGREE_SIGN, rec.true_course * 0.001 * kDegreesPerRadian);
  put_formatted_at(v, 16, 24, "%6.2f", rec.magnetic_variation * 0.0001);
  put_formatted_at(v, 15, 36, "%6.2f", rec.climb_rate * 0.01);
  put_formatted_at(v, 11, 22, "%3d", rec.datum);
  put_formatted_at(v, 12, 24, "%1d", rec.polar);

  show_error_estimates(v, e, 22);
  put_formatted_at(v, 12, 32, "%3lu%%", static_cast<unsigned long>(w_percent));
}
