/*
 * Both note functions write the one fix in v.net.fix, converted to degrees, metres and a UTC time
 * of day, and current_fix hands it out by reference. Neither touches hdop, so it keeps its earlier
 * value.
 */
#include "net/current_fix.h"

#include <cmath>
#include <numbers>

#include "vestor.h"

const CurrentFix& current_fix(const Vestor& v) { return v.net.fix; }

void note_korvane_fix(Vestor& v, int satellites, bool differential, double utc_seconds) {
  constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
  const KorvaneState& k = v.korvane;
  CurrentFix& f = v.net.fix;
  // Coordinates are stored even when this is false and may then be NaN, so readers must check
  // valid first.
  f.valid = k.fix && std::isfinite(k.latitude) && std::isfinite(k.longitude) &&
            std::isfinite(k.height);
  f.differential = differential;
  f.latitude = k.latitude * kDegreesPerRadian;
  f.longitude = k.longitude * kDegreesPerRadian;
  f.altitude = k.height;
  f.geoid_separation = 0;
  f.satellites = satellites;
  // A damaged time field gives midnight rather than an undefined conversion.
  double day = std::isfinite(utc_seconds) ? std::fmod(std::fabs(utc_seconds), 86400.0) : 0.0;
  // Seconds of the day are cut to whole ones: 45296.7 gives 45296, shown as 12:34:56.
  int whole = static_cast<int>(day);
  f.utc_hours = whole / 3600;
  f.utc_minutes = whole / 60 % 60;
  f.utc_seconds = whole % 60;
}

void note_talvex_fix(Vestor& v, const Record1000& rec) {
  constexpr double kDegreesPer1e8Radian = 1e-8 * 180.0 / std::numbers::pi;
  const InvalidFlags& bad = v.nav.invalid;
  CurrentFix& f = v.net.fix;
  // One raised flag is enough to make the fix invalid.
  f.valid = !(bad.a || bad.d || bad.n || bad.h || bad.v);
  f.differential = v.nav.type.d != 0;
  f.latitude = rec.latitude * kDegreesPer1e8Radian;
  f.longitude = rec.longitude * kDegreesPer1e8Radian;
  // Hundredths of a metre: 12345 becomes 123.45.
  f.altitude = rec.height / 100.0;
  f.geoid_separation = rec.geoidal_separation / 100.0;
  f.satellites = rec.header.satellites_used;
  f.utc_hours = rec.header.utc_hours;
  f.utc_minutes = rec.header.utc_minutes;
  f.utc_seconds = rec.header.utc_seconds;
}
