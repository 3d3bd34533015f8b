// The geometry of the simulated sky: positions on the WGS 84 ellipsoid and in earth-centred,
// earth-fixed coordinates, the azimuth and elevation of a point seen from a place, and the two
// delays of the atmosphere a receiver's measurements carry: the ionosphere of the broadcast
// eight-coefficient model and the troposphere of Saastamoinen's model with the standard
// atmosphere.
#pragma once

#include <array>

constexpr double kSpeedOfLight = 299792458.0;
constexpr double kEarthRotation = 7.2921151467e-5;  // rad/s, as the navigation message uses it
constexpr double kEarthGravity = 3.986005e14;       // m^3/s^2, likewise
constexpr double kL1Wavelength = kSpeedOfLight / 1575.42e6;

using Ecef = std::array<double, 3>;

struct Geodetic {
  double latitude_deg = 0.0;
  double longitude_deg = 0.0;
  double height_m = 0.0;  // above the ellipsoid
};

Ecef ecef_of(const Geodetic& g);

struct LookAngles {
  double azimuth_deg = 0.0;    // 0-360, clockwise from north
  double elevation_deg = 0.0;  // -90-90
  double range_m = 0.0;
};
LookAngles look_angles(const Geodetic& from, const Ecef& to);

// The ionospheric parameters of the navigation message's UTC/ionosphere page, raw (alpha in
// units of 2^-30, 2^-27, 2^-24, 2^-24 s; beta of 2^11, 2^14, 2^16, 2^16 s).
struct IonoRaw {
  std::array<int, 4> alpha{};
  std::array<int, 4> beta{};
};
// The parameters the simulated satellites broadcast.
constexpr IonoRaw kSimIono{{12, 1, -1, -1}, {44, 0, -3, -1}};
struct IonoParameters {
  std::array<double, 4> alpha{};
  std::array<double, 4> beta{};
};
IonoParameters iono_parameters(const IonoRaw& raw);

// The L1 ionospheric delay in metres at GPS second of day-of-week `seconds_of_week`.
double klobuchar_delay_m(const IonoParameters& p, const Geodetic& at, double azimuth_deg,
                         double elevation_deg, double seconds_of_week);
// The tropospheric delay in metres (standard atmosphere, 70 % humidity).
double saastamoinen_delay_m(const Geodetic& at, double elevation_deg);
