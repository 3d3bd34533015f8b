/*
 * Drives a simulated vehicle round a circle as a function of time alone, so fixes can be asked for
 * in any order and no error builds up between calls. The circle is drawn at random near a
 * reference point; time gives an angle, and the angle gives position, height, climb and course.
 * Placing the vehicle elsewhere shifts the whole circle and leaves its phase and speed alone.
 */
#include "sim/vehicle_track.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kEccentricity2 = 0.00669437999014;
constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

void offset_position(double& latitude_deg, double& longitude_deg, double east_m, double north_m) {
  double s = std::sin(latitude_deg * kDegToRad);
  double w = 1.0 - kEccentricity2 * s * s;
  double meridian = kSemiMajor * (1.0 - kEccentricity2) / (w * std::sqrt(w));
  double normal = kSemiMajor / std::sqrt(w);
  latitude_deg += north_m / meridian / kDegToRad;
  // The latitude here is already moved north, so swapping these two steps would change the result
  // slightly.
  longitude_deg += east_m / (normal * std::cos(latitude_deg * kDegToRad)) / kDegToRad;
}

VehicleTrack make_vehicle_track(SimRandom& rng, double ref_latitude_deg, double ref_longitude_deg,
                                double ref_height_m) {
  VehicleTrack t;
  t.centre_latitude_deg = ref_latitude_deg;
  t.centre_longitude_deg = ref_longitude_deg;
  // The draws in a fixed order, not as arguments of one call (whose order is the compiler's).
  const double north_m = random_between(rng, -200.0, 200.0);
  const double east_m = random_between(rng, -200.0, 200.0);
  offset_position(t.centre_latitude_deg, t.centre_longitude_deg, east_m, north_m);
  t.base_height_m = ref_height_m;
  t.radius_m = random_between(rng, 120.0, 180.0);
  t.speed_mps = random_between(rng, 4.0, 6.0);
  t.phase0 = random_between(rng, 0.0, 2.0 * std::numbers::pi);
  return t;
}

VehicleFix vehicle_at(const VehicleTrack& track, double t) {
  // At 150 m and 5 m/s this is 1/30 rad/s, a lap of about 188 s.
  double omega = track.speed_mps / track.radius_m;  // anticlockwise seen from above
  double theta = track.phase0 + omega * t;
  VehicleFix f;
  f.latitude_deg = track.centre_latitude_deg;
  f.longitude_deg = track.centre_longitude_deg;
  offset_position(f.latitude_deg, f.longitude_deg, track.radius_m * std::cos(theta),
                  track.radius_m * std::sin(theta));
  f.height_m = track.base_height_m + track.height_swing_m * std::sin(theta);
  // The time derivative of the height above, so the two lines must change together.
  f.climb_mps = track.height_swing_m * omega * std::cos(theta);
  f.speed_mps = track.speed_mps;
  double v_east = -std::sin(theta);
  double v_north = std::cos(theta);
  f.course_rad = std::atan2(v_east, v_north);
  if (f.course_rad < 0.0) f.course_rad += 2.0 * std::numbers::pi;
  return f;
}

bool move_track_to(VehicleTrack& track, double t, double latitude_deg, double longitude_deg,
                   double height_m) {
  // Negated comparisons, because NaN fails each of them and is refused before the track is
  // touched.
  if (!(std::fabs(latitude_deg) <= 89.0) || !(std::fabs(longitude_deg) <= 180.0) ||
      !(std::fabs(height_m) <= 100000.0))
    return false;
  VehicleFix now = vehicle_at(track, t);
  track.centre_latitude_deg += latitude_deg - now.latitude_deg;
  track.centre_longitude_deg += longitude_deg - now.longitude_deg;
  track.base_height_m += height_m - now.height_m;
  return true;
}
