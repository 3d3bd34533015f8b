/*
 * Turns a position in degrees and metres into east, north and up offsets from a reference latitude
 * and longitude. The position becomes an Earth-centred x, y, z vector, which is then rotated into
 * the axes of the reference point.
 */
#include "display/position_offsets.h"

#include <cmath>

namespace {

constexpr double kEarthSemiMajorAxis = 6378137.0;       // m
constexpr double kEccentricitySquared = 0.00669438;
constexpr double kRadiansPerDegree = 0.017453292522222223;

}  // namespace

void position_offsets(double latitude, double longitude, double height,
                      double reference_latitude, double reference_longitude, double& east,
                      double& north, double& up) {
  double ref_lat = reference_latitude * kRadiansPerDegree;
  double ref_lon = reference_longitude * kRadiansPerDegree;
  double sin_ref_lat = std::sin(ref_lat), cos_ref_lat = std::cos(ref_lat);
  double sin_ref_lon = std::sin(ref_lon), cos_ref_lon = std::cos(ref_lon);

  double lat = latitude * kRadiansPerDegree;
  double lon = longitude * kRadiansPerDegree;
  double sin_lat = std::sin(lat);
  // The radius shrinks with latitude, from 6378137 m at the equator to about 6356752 m at the
  // poles.
  double surface_radius =
      kEarthSemiMajorAxis * std::sqrt(1.0 - kEccentricitySquared * sin_lat * sin_lat);
  double radius = surface_radius + height;
  double x = radius * std::cos(lat) * std::cos(lon);
  double y = radius * std::cos(lat) * std::sin(lon);
  double z = radius * sin_lat;

  east = -sin_ref_lon * x + cos_ref_lon * y;
  north = -sin_ref_lat * cos_ref_lon * x - sin_ref_lat * sin_ref_lon * y + cos_ref_lat * z;
  // No reference height comes in: at the reference point itself east and north are 0 and up equals
  // height.
  up = cos_ref_lat * cos_ref_lon * x + cos_ref_lat * sin_ref_lon * y + sin_ref_lat * z -
       surface_radius;
}
