#include "shown/position_offsets.h"

#include <cmath>

#include "host/ordered_writer.h"
#include "vestor.h"

namespace {

constexpr double kEarthSemiMajorAxis = 6378137.0;       // m
constexpr double kEccentricitySquared = 0.00669438;
constexpr double kRadiansPerDegree = 0.017453292522222223;

ReferenceTrig trig_of(double reference_latitude, double reference_longitude) {
  double ref_lat = reference_latitude * kRadiansPerDegree;
  double ref_lon = reference_longitude * kRadiansPerDegree;
  return {reference_latitude, reference_longitude, std::sin(ref_lat), std::cos(ref_lat),
          std::sin(ref_lon), std::cos(ref_lon)};
}

}  // namespace

void offsets_from(const ReferenceTrig& ref, double latitude, double longitude, double height,
                  double& east, double& north, double& up) {
  double lat = latitude * kRadiansPerDegree;
  double lon = longitude * kRadiansPerDegree;
  double sin_lat = std::sin(lat);
  double surface_radius =
      kEarthSemiMajorAxis * std::sqrt(1.0 - kEccentricitySquared * sin_lat * sin_lat);
  double radius = surface_radius + height;
  double x = radius * std::cos(lat) * std::cos(lon);
  double y = radius * std::cos(lat) * std::sin(lon);
  double z = radius * sin_lat;

  east = -ref.sin_lon * x + ref.cos_lon * y;
  north = -ref.sin_lat * ref.cos_lon * x - ref.sin_lat * ref.sin_lon * y + ref.cos_lat * z;
  up = ref.cos_lat * ref.cos_lon * x + ref.cos_lat * ref.sin_lon * y + ref.sin_lat * z -
       surface_radius;
}

void position_offsets(double latitude, double longitude, double height,
                      double reference_latitude, double reference_longitude, double& east,
                      double& north, double& up) {
  offsets_from(trig_of(reference_latitude, reference_longitude), latitude, longitude, height,
               east, north, up);
}

const ReferenceTrig& reference_trig(Vestor& v) {
  const ConfigState& c = v.config;
  ReferenceTrig& ref = v.pages.reference_trig;
  // Compared as they stand: a NaN reference (never equal) is worked out each time.
  if (!(ref.latitude == c.reference_latitude && ref.longitude == c.reference_longitude))
    ref = trig_of(c.reference_latitude, c.reference_longitude);
  return ref;
}

void offsets_from_reference(Vestor& v, double latitude, double longitude, double height,
                            double& east, double& north, double& up) {
  offsets_from(reference_trig(v), latitude, longitude, height, east, north, up);
  up -= v.config.reference_height;
}

LineReference line_reference(Vestor& v) {
  return LineReference{reference_trig(v), v.config.reference_height};
}

const LineReference* kept_line_reference(Vestor& v, OrderedWriter& writer) {
  const ConfigState& c = v.config;
  const double settings[] = {c.reference_latitude, c.reference_longitude, c.reference_height};
  return writer.keep_made_from(settings, [&v] { return line_reference(v); });
}
