// The geodetic navigation page (message 1000): time and status, position or its offsets from
// the reference position (delta view), speed and course, error estimates, WCNT, and the "LLA"
// and "COV" extraction lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/seen_painting.h"
#include "console/status_fields.h"
#include "console/text_format.h"
#include "display/nav_pages.h"
#include "host/ordered_writer.h"
#include "shown/gps_time.h"
#include "shown/nav_solution_fields.h"
#include "shown/page_text.h"
#include "shown/position_format.h"
#include "shown/position_offsets.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPer1e8Radian = 5.729577951308232e-7;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kMphPerMetrePerSecond = 2.236936f;
constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr double kSogFactor = 1.8367347;

// WCNT: the share of messages 1000 that carried the W bit, over the messages before this one.
uint32_t w_percentage(const SeenSolution1000& s) {
  if (s.nav_1000_shown == 0) return 0;
  return static_cast<uint32_t>(uint64_t{s.w_counter} * 100u / s.nav_1000_shown);
}

struct Position {
  double latitude, longitude, height;
  double east = 0, north = 0, up = 0;  // from the reference position, when asked for
};

Position position_of(Vestor& v, const Record1000& rec, bool offsets) {
  Position p{rec.latitude * kDegreesPer1e8Radian, rec.longitude * kDegreesPer1e8Radian,
             rec.height * 0.01};
  if (offsets) offsets_from_reference(v, p.latitude, p.longitude, p.height, p.east, p.north, p.up);
  return p;
}

// What an "LLA" line is made of: the time and position words of the message as received, the
// option, and the reference (kept unchanged while lines use it), so that the line can be
// computed on any thread.
struct LlaLine {
  const LineReference* reference;
  uint32_t gps_seconds, gps_nanoseconds;
  int32_t latitude, longitude, height;  // 1e-8 rad, 1e-8 rad, cm
  bool remove_sign;
};

// "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n": time, longitude, latitude,
// height and the offsets from the reference, the signs of latitude and longitude removed when
// asked (the offsets keep theirs).
struct LlaFields {
  FixedField fields[7];
  explicit LlaFields(const LlaLine& l) {
    const double seconds = gps_time_of_week(l.gps_seconds, l.gps_nanoseconds).seconds;
    const double latitude = l.latitude * kDegreesPer1e8Radian;
    const double longitude = l.longitude * kDegreesPer1e8Radian;
    const double height = l.height * 0.01;
    double east = 0, north = 0, up = 0;
    offsets_from_line_reference(*l.reference, latitude, longitude, height, east, north, up);
    const double lon = l.remove_sign ? std::fabs(longitude) : longitude;
    const double lat = l.remove_sign ? std::fabs(latitude) : latitude;
    const FixedField line[] = {{seconds, 16, 9}, {lon, 10, 6},   {lat, 11, 6}, {height, 9, 2},
                               {east, 10, 2},    {north, 11, 2}, {up, 9, 2}};
    std::copy(std::begin(line), std::end(line), fields);
  }
};

size_t format_lla_line(const void* record, char* out, size_t size) {
  LlaLine l;
  std::memcpy(&l, record, sizeof l);
  return format_fixed_fields(out, size, LlaFields(l).fields, " \t", "\n");
}

// The line goes to the extraction file's pipeline, which computes and formats it off this
// thread in its place among the file's other writes; a file without one is written here.
void write_lla_line(Vestor& v, const SolutionHeader& h, const Record1000& rec) {
  static_assert(sizeof(LlaLine) <= OrderedWriter::kRecordLimit);
  if (OrderedWriter* w = v.shell.extraction_writer.get()) {
    w->append_job(format_lla_line,
                  LlaLine{kept_line_reference(v, *w), h.gps_seconds, h.gps_nanoseconds,
                          rec.latitude, rec.longitude, rec.height, v.shell.remove_sign});
    return;
  }
  const LineReference here = line_reference(v);
  const LlaLine l{&here, h.gps_seconds, h.gps_nanoseconds, rec.latitude, rec.longitude,
                  rec.height, v.shell.remove_sign};
  write_fixed_fields(v.shell.extraction_file, LlaFields(l).fields, " \t", "\n");
}

// The page's fields, from the snapshot of the latest message.
void paint_message_1000(Vestor& v) {
  const SeenSolution1000& seen = v.pages.seen_1000;
  const Record1000& rec = seen.rec;
  const SolutionHeader& h = rec.header;
  SolutionTexts t = solution_texts(seen.invalid, seen.type, seen.utc_seen, h, 4);
  show_filter_status(v, seen.filtered);

  show_solution_header(v, h, t);

  Position p = position_of(v, rec, v.shell.delta_view);
  if (v.shell.delta_view) {
    put_formatted_at(v, 14, 6, "%12.2f ", p.north);
    put_formatted_at(v, 15, 6, "%12.2f ", p.east);
    put_formatted_at(v, 16, 6, "%12.2f", p.up);
  } else {
    char text[40];
    format_latitude(p.latitude, text, sizeof text);
    put_formatted_at(v, 14, 6, "%s", text);
    format_longitude(p.longitude, text, sizeof text);
    put_formatted_at(v, 15, 6, "%s", text);
    format_text(text, sizeof text, "%12.2f", p.height);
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

  show_error_estimates(v, rec.errors, 22);
  put_formatted_at(v, 12, 32, "%3lu%%", static_cast<unsigned long>(w_percentage(seen)));
}

}  // namespace

// The status text, the W counter, the navigation filter and the extraction line follow every
// message; the page's fields are painted when seen, from a snapshot of what they show.
void show_message_1000(Vestor& v, const Record1000& rec) {
  PageState& pages = v.pages;
  const SolutionHeader& h = rec.header;
  static_assert(sizeof pages.navigation_status_text == sizeof "  NAV");
  std::memcpy(pages.navigation_status_text, navigation_status(v.nav.invalid, v.nav.type),
              sizeof pages.navigation_status_text);

  SeenSolution1000& seen = pages.seen_1000;
  if (&rec != &seen.rec) seen.rec = rec;  // the handler decodes into the snapshot itself
  seen.invalid = v.nav.invalid;
  seen.type = v.nav.type;
  seen.utc_seen = pages.utc_seen;
  seen.w_counter = pages.w_counter;
  seen.nav_1000_shown = pages.nav_1000_shown;
  if (v.nav.type.w) ++pages.w_counter;
  ++pages.nav_1000_shown;
  v.position.talvex_shown = {rec.latitude * 1e-8, rec.longitude * 1e-8, rec.height * 0.01};

  if (navigation_filter_passes(v, h)) {
    if (extracting(v, "LLA")) {
      write_lla_line(v, h, rec);
    } else if (extracting(v, "COV")) {
      write_covariance_line(v, gps_time_of_week(h.gps_seconds, h.gps_nanoseconds).seconds,
                            rec.errors);
    }
  }
  seen.filtered = pages.filtered;
  paint_when_seen(v, paint_message_1000);
}
