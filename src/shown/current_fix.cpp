#include "shown/current_fix.h"

#include <cmath>
#include <numbers>

#include "vestor.h"

namespace {

// The fix of the latest 1000, from what its page keeps of it (the record and the flag
// variables as that message left them).
CurrentFix talvex_fix(const SeenSolution1000& seen) {
  constexpr double kDegreesPer1e8Radian = 1e-8 * 180.0 / std::numbers::pi;
  const Record1000& rec = seen.rec;
  const InvalidFlags& bad = seen.invalid;
  CurrentFix f;
  f.valid = !(bad.a || bad.d || bad.n || bad.h || bad.v);
  f.differential = seen.type.d != 0;
  f.latitude = rec.latitude * kDegreesPer1e8Radian;
  f.longitude = rec.longitude * kDegreesPer1e8Radian;
  f.altitude = rec.height / 100.0;
  f.geoid_separation = rec.geoidal_separation / 100.0;
  f.satellites = rec.header.satellites_used;
  f.hdop = 1.0;  // not in the geodetic solution
  f.utc_hours = rec.header.utc_hours;
  f.utc_minutes = rec.header.utc_minutes;
  f.utc_seconds = rec.header.utc_seconds;
  return f;
}

// Hours, minutes and seconds of a time of day; a damaged time gives midnight rather than an
// undefined conversion.
void set_time_of_day(CurrentFix& f, double seconds) {
  double day = std::isfinite(seconds) ? std::fmod(std::fabs(seconds), 86400.0) : 0.0;
  int whole = static_cast<int>(day);
  f.utc_hours = whole / 3600;
  f.utc_minutes = whole / 60 % 60;
  f.utc_seconds = whole % 60;
}

double finite_or_zero(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

void note_nmea_fix(Vestor& v, double altitude, double geoid_separation) {
  const NmeaSolution& s = v.nmea.solution;
  ++v.net.fix_reports;
  v.net.fix_from_1000 = false;
  CurrentFix& f = v.net.fix;
  f.valid = s.fix_quality >= 1 && std::isfinite(s.signed_latitude) &&
            std::isfinite(s.signed_longitude);
  f.differential = s.fix_quality == 2;
  f.latitude = s.signed_latitude;
  f.longitude = s.signed_longitude;
  f.altitude = finite_or_zero(altitude);
  f.geoid_separation = finite_or_zero(geoid_separation);
  f.satellites = s.satellites_used;
  f.hdop = s.hdop > 0.0f ? finite_or_zero(static_cast<double>(s.hdop)) : 1.0;
  set_time_of_day(f, s.time_of_day);
}

void note_korvane_fix(Vestor& v, int satellites, bool differential, double hdop,
                      double utc_seconds) {
  constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
  const GeodeticPosition& k = v.position.korvane_shown;
  ++v.net.fix_reports;
  v.net.fix_from_1000 = false;
  CurrentFix& f = v.net.fix;
  f.valid = v.korvane.fix && std::isfinite(k.latitude) && std::isfinite(k.longitude) &&
            std::isfinite(k.height);
  f.differential = differential;
  f.latitude = k.latitude * kDegreesPerRadian;
  f.longitude = k.longitude * kDegreesPerRadian;
  f.altitude = k.height;
  f.geoid_separation = 0;
  f.satellites = satellites;
  f.hdop = hdop > 0.0 ? finite_or_zero(hdop) : 1.0;
  set_time_of_day(f, utc_seconds);
}

// Worked out only when asked: a fast stream of 1000s costs nothing here.
void note_talvex_fix(Vestor& v) {
  ++v.net.fix_reports;
  v.net.fix_from_1000 = true;
}

CurrentFix current_fix(const Vestor& v) {
  return v.net.fix_from_1000 ? talvex_fix(v.pages.seen_1000) : v.net.fix;
}
