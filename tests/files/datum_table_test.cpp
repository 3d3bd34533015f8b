// The datum table and the Molodensky shift. The shift is checked against the textbook form of
// the standard Molodensky formulas written out here, and against the exact three-parameter
// transformation through earth-centred coordinates, which it approximates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "config/datum_table.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Ellipsoid {
  double a, f;
};
constexpr Ellipsoid kWgs84{6378137.0, 0.00335281066474};

// The standard Molodensky formulas as published: M and N the meridian and prime vertical
// radii of the source ellipsoid (a, f), da and df the target's parameters less the source's.
DatumShift published_molodensky(Ellipsoid src, double da, double df, double dx, double dy,
                                 double dz, double phi, double lam, double h) {
  const double e2 = 2 * src.f - src.f * src.f;
  const double b = src.a * (1 - src.f);
  const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lam), cl = std::cos(lam);
  const double N = src.a / std::sqrt(1 - e2 * sp * sp);
  const double M = src.a * (1 - e2) / std::pow(1 - e2 * sp * sp, 1.5);
  DatumShift s;
  s.latitude = (-dx * sp * cl - dy * sp * sl + dz * cp + da * (N * e2 * sp * cp) / src.a +
                df * (M * (src.a / b) + N * (b / src.a)) * sp * cp) /
               (M + h);
  s.longitude = (-dx * sl + dy * cl) / ((N + h) * cp);
  s.height = dx * cp * cl + dy * cp * sl + dz * sp - da * (src.a / N) + df * (b / src.a) * N * sp * sp;
  return s;
}

void to_ecef(Ellipsoid el, double phi, double lam, double h, double& x, double& y, double& z) {
  const double e2 = 2 * el.f - el.f * el.f;
  const double n = el.a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  x = (n + h) * std::cos(phi) * std::cos(lam);
  y = (n + h) * std::cos(phi) * std::sin(lam);
  z = (n * (1 - e2) + h) * std::sin(phi);
}

void from_ecef(Ellipsoid el, double x, double y, double z, double& phi, double& lam, double& h) {
  const double e2 = 2 * el.f - el.f * el.f;
  const double p = std::hypot(x, y);
  lam = std::atan2(y, x);
  phi = std::atan2(z, p * (1 - e2));
  for (int i = 0; i < 20; ++i) {
    const double n = el.a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    h = p / std::cos(phi) - n;
    phi = std::atan2(z, p * (1 - e2 * n / (n + h)));
  }
}

struct Case {
  unsigned datum;
  double lat_deg, lon_deg, h;
};

const Case kCases[] = {
    {28, 48.8583, 2.2945, 35.0},      // European 1950, Paris
    {60, 39.7392, -104.9903, 1609.0},  // NAD-27 Conus, Denver
    {93, 35.6586, 139.7454, 40.0},     // Tokyo
    {76, 51.4779, -0.0015, 46.0},      // Ordinance Survey of Great Britain
    {12, -33.8568, 151.2153, 20.0},    // Australian Geodetic 1966
    {1, 15.5007, 32.5599, 380.0},      // Adindan
    {96, 19.2823, 166.6470, 5.0},      // Wake-Eniwetok 1960
    {71, 64.8378, -147.7164, 136.0},   // North America 1983
};

TEST(DatumTable, NumbersNamesAndTheWgs84Rows) {
  EXPECT_STREQ(datum_entry(1).name, "Adindan");
  EXPECT_STREQ(datum_entry(28).name, "European 1950");
  EXPECT_STREQ(datum_entry(36).name, "Indian Thailand ");
  EXPECT_STREQ(datum_entry(45).name, "L.C. 5 Astro ");
  EXPECT_STREQ(datum_entry(50).name, "Marco Astro ");
  EXPECT_STREQ(datum_entry(8).name, "Astro Beacon 'E'");
  EXPECT_STREQ(datum_entry(97).name, "Zanderij");
  for (unsigned n : {0u, 98u, 188u, 300u, 65535u, 4000000000u}) {
    EXPECT_STREQ(datum_entry(n).name, "WGS-84") << n;
    DatumShift s = molodensky_shift(datum_entry(n), {0.7, 0.2, 100.0});
    EXPECT_EQ(s.latitude, 0.0);
    EXPECT_EQ(s.longitude, 0.0);
    EXPECT_EQ(s.height, 0.0);
  }
  std::set<std::string> names;
  for (unsigned n = 1; n <= kLastLocalDatum; ++n) names.insert(datum_entry(n).name);
  EXPECT_EQ(names.size(), kLastLocalDatum);
  EXPECT_EQ(datum_entry(28).ellipsoid, 'C');
  EXPECT_EQ(datum_entry(28).dz, -121);
  EXPECT_DOUBLE_EQ(ellipsoid_difference('E').delta_a, -69.4);
  EXPECT_DOUBLE_EQ(ellipsoid_difference('K').delta_f_e4, -0.00000016);
}

TEST(DatumTable, ShiftAtTheOriginIsTheOffsetOverTheRadii) {
  // European 1950 on the International ellipsoid (a 6378388, f 1/297): at latitude and
  // longitude 0 only the offsets count.
  DatumShift s = molodensky_shift(datum_entry(28), {0, 0, 0});
  const double a = 6378388.0, f = kWgs84.f - (-0.14192702e-4);
  const double e2 = 2 * f - f * f;
  EXPECT_NEAR(s.longitude, -98.0 / 6378388.0, 1e-15);
  EXPECT_NEAR(s.latitude, -121.0 / (a * (1 - e2)), 1e-15);
  EXPECT_NEAR(s.height, -87.0 + 251.0, 1e-9);  // dX - dA a/Rn with Rn = a
}

TEST(DatumTable, ShiftMatchesThePublishedFormulas) {
  for (const Case& c : kCases) {
    const DatumEntry& d = datum_entry(c.datum);
    const EllipsoidDifference e = ellipsoid_difference(d.ellipsoid);
    Ellipsoid local{kWgs84.a - e.delta_a, kWgs84.f - e.delta_f_e4 * 1e-4};
    DatumShift want = published_molodensky(local, e.delta_a, e.delta_f_e4 * 1e-4, d.dx, d.dy,
                                           d.dz, c.lat_deg * kDeg, c.lon_deg * kDeg, c.h);
    DatumShift got = molodensky_shift(d, {c.lat_deg * kDeg, c.lon_deg * kDeg, c.h});
    EXPECT_NEAR(got.latitude, want.latitude, 1e-14) << d.name;
    EXPECT_NEAR(got.longitude, want.longitude, 1e-14) << d.name;
    EXPECT_NEAR(got.height, want.height, 1e-7) << d.name;
  }
}

TEST(DatumTable, ShiftAgreesWithTheExactTransformation) {
  // A WGS-84 position less the shift is the local position; taking that through earth-centred
  // coordinates of the local ellipsoid plus the offsets must give the WGS-84 position back,
  // within the approximation of the formulas (well under a metre).
  for (const Case& c : kCases) {
    const DatumEntry& d = datum_entry(c.datum);
    const EllipsoidDifference e = ellipsoid_difference(d.ellipsoid);
    Ellipsoid local{kWgs84.a - e.delta_a, kWgs84.f - e.delta_f_e4 * 1e-4};
    const double phi = c.lat_deg * kDeg, lam = c.lon_deg * kDeg;
    DatumShift s = molodensky_shift(d, {phi, lam, c.h});
    double x, y, z, phi2, lam2, h2;
    to_ecef(local, phi - s.latitude, lam - s.longitude, c.h - s.height, x, y, z);
    from_ecef(kWgs84, x + d.dx, y + d.dy, z + d.dz, phi2, lam2, h2);
    EXPECT_NEAR((phi2 - phi) * 6.37e6, 0.0, 0.3) << d.name;
    EXPECT_NEAR((lam2 - lam) * 6.37e6 * std::cos(phi), 0.0, 0.3) << d.name;
    EXPECT_NEAR(h2 - c.h, 0.0, 0.3) << d.name;
  }
}

TEST(DatumTable, NoLongitudeShiftAtAPole) {
  DatumShift s = molodensky_shift(datum_entry(28), {kPi / 2, 0.3, 0});
  EXPECT_EQ(s.longitude, 0.0);
  EXPECT_TRUE(std::isfinite(s.latitude));
  EXPECT_TRUE(std::isfinite(s.height));
}

}  // namespace
