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

// Checks the datum table row by row, then tests the Molodensky shift in two ways.
// published_molodensky writes the same approximation out a second time, so the two agree to
// rounding; to_ecef and from_ecef take the exact route, so there the match is only as good as the
// approximation. Both comparisons rebuild the local ellipsoid from kWgs84 and the table's
// differences and run over the positions in kCases. Angles are degrees in kCases and radians in
// the calculations.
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
  // The numerator is a length in metres, so dividing by radius plus height leaves radians. The da
  // and df terms carry sp * cp and therefore vanish at the equator and at the poles.
  s.latitude = (-dx * sp * cl - dy * sp * sl + dz * cp + da * (N * e2 * sp * cp) / src.a +
                df * (M * (src.a / b) + N * (b / src.a)) * sp * cp) /
               (M + h);
  // A circle of latitude has the radius (N + h) * cp, so this has no value at a pole; the
  // positions in kCases stay within 65 degrees of the equator. Changing the ellipsoid's shape
  // leaves longitude alone, hence no da or df.
  s.longitude = (-dx * sl + dy * cl) / ((N + h) * cp);
  s.height = dx * cp * cl + dy * cp * sl + dz * sp - da * (src.a / N) + df * (b / src.a) * N * sp * sp;
  return s;
}

// h is measured along the ellipsoid's normal, so in z the factor 1 - e2 applies to n alone and the
// height is added after it.
void to_ecef(Ellipsoid el, double phi, double lam, double h, double& x, double& y, double& z) {
  const double e2 = 2 * el.f - el.f * el.f;
  const double n = el.a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  x = (n + h) * std::cos(phi) * std::cos(lam);
  y = (n + h) * std::cos(phi) * std::sin(lam);
  z = (n * (1 - e2) + h) * std::sin(phi);
}

// Inverse of to_ecef. Latitude and height depend on each other through n, so they are found by
// iteration. It divides by cos(phi) and is meant for positions away from the poles.
void from_ecef(Ellipsoid el, double x, double y, double z, double& phi, double& lam, double& h) {
  const double e2 = 2 * el.f - el.f * el.f;
  const double p = std::hypot(x, y);
  lam = std::atan2(y, x);
  // This start is exact for a point on the ellipsoid, where z / p = (1 - e2) tan(phi), and close
  // for small heights.
  phi = std::atan2(z, p * (1 - e2));
  // A fixed number of passes with no convergence test. Near the earth's surface one pass cuts the
  // error to under a hundredth, so 20 are ample. h uses the latitude from the start of the pass,
  // which stops mattering once phi has settled.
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

// The eight rows use eight different ellipsoids and cover north, south, east and west, so that a
// wrong sign shows. Row 71 has zero offsets, which leaves only the ellipsoid difference to act.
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
  // The trailing blank belongs to the name, here and in rows 45 and 50; trimming the table's names
  // would fail these lines.
  EXPECT_STREQ(datum_entry(36).name, "Indian Thailand ");
  EXPECT_STREQ(datum_entry(45).name, "L.C. 5 Astro ");
  EXPECT_STREQ(datum_entry(50).name, "Marco Astro ");
  EXPECT_STREQ(datum_entry(8).name, "Astro Beacon 'E'");
  EXPECT_STREQ(datum_entry(97).name, "Zanderij");
  // Numbers outside 1 to kLastLocalDatum give a WGS-84 row and no error. 98 is one past the end,
  // 300 cut to a byte would become 44, La Reunion, and 4000000000 would be negative as a signed
  // 32-bit number.
  for (unsigned n : {0u, 98u, 188u, 300u, 65535u, 4000000000u}) {
    EXPECT_STREQ(datum_entry(n).name, "WGS-84") << n;
    DatumShift s = molodensky_shift(datum_entry(n), {0.7, 0.2, 100.0});
    EXPECT_EQ(s.latitude, 0.0);
    EXPECT_EQ(s.longitude, 0.0);
    EXPECT_EQ(s.height, 0.0);
  }
  std::set<std::string> names;
  // The set keeps one copy of equal names, so a row entered twice under one name makes the size
  // fall short of kLastLocalDatum.
  for (unsigned n = 1; n <= kLastLocalDatum; ++n) names.insert(datum_entry(n).name);
  EXPECT_EQ(names.size(), kLastLocalDatum);
  EXPECT_EQ(datum_entry(28).ellipsoid, 'C');
  EXPECT_EQ(datum_entry(28).dz, -121);
  // Differences are WGS-84 less local: 6378137.0 - 6378206.4 = -69.4, negative because this
  // ellipsoid is the larger one.
  EXPECT_DOUBLE_EQ(ellipsoid_difference('E').delta_a, -69.4);
  EXPECT_DOUBLE_EQ(ellipsoid_difference('K').delta_f_e4, -0.00000016);
}

// Every row of the datum table against the published datum parameters: name, ellipsoid and
// the centre's offset in metres. (The shift tests take these from the table under test, so a
// typo in a row would pass them.)
TEST(DatumTable, EveryRowHoldsThePublishedValues) {
  struct Published {
    unsigned n;
    const char* name;
    char ellipsoid;
    int dx, dy, dz;
  };
  const Published kPublished[] = {
    {1, "Adindan", 'A', -162, -12, 206},
    {2, "AFG", 'B', -43, -163, 45},
    {3, "AIN EL ABD 1970", 'C', -150, -251, -2},
    {4, "Anna 1 Astro 1965", 'D', -491, -22, 435},
    {5, "ARC 1950", 'A', -143, -90, -294},
    {6, "ARC 1960", 'A', -160, -8, -300},
    {7, "Ascension Island 1958", 'C', -207, 107, 52},
    {8, "Astro Beacon 'E'", 'C', 145, 75, -272},
    {9, "Astro B4 SOR. ATOLL", 'C', 114, -116, -333},
    {10, "Astro POS 71/4", 'C', -320, 550, -494},
    {11, "Astronomic Station 1952", 'C', 124, -234, -25},
    {12, "Australian Geodetic 1966", 'D', -133, -48, 148},
    {13, "Australian Geodetic 1984", 'D', -134, -48, 149},
    {14, "Bellevue (IGN)", 'C', -127, -769, 472},
    {15, "Bermuda 1957", 'E', -73, 213, 296},
    {16, "Bogota Observatory", 'C', 307, 304, -318},
    {17, "Campo Inchauspe", 'C', -148, 136, 90},
    {18, "Canton Island 1966", 'C', 298, -304, -375},
    {19, "Cape", 'A', -136, -108, -292},
    {20, "Cape Canaveral", 'E', -2, 150, 181},
    {21, "Carthage", 'A', -263, 6, 431},
    {22, "Chatham 1971", 'C', 175, -38, 113},
    {23, "Chua Astro", 'C', -134, 229, -29},
    {24, "Corrego Alegre", 'C', -206, 172, -6},
    {25, "Djakarta (Batavia)", 'F', -377, 681, -50},
    {26, "DOS 1968", 'C', 230, -199, -752},
    {27, "Easter Island 1967", 'C', 211, 147, 111},
    {28, "European 1950", 'C', -87, -98, -121},
    {29, "European 1979", 'C', -86, -98, -119},
    {30, "Gandajika Base", 'C', -133, -321, 50},
    {31, "Geodetic Datum 1949", 'C', 84, -22, 209},
    {32, "Guam 1963", 'E', -100, -248, 259},
    {33, "GUX 1 Astro", 'C', 252, -209, -751},
    {34, "Hjorsey 1955", 'C', -73, 46, -86},
    {35, "Hong Kong 1963", 'C', -156, -271, -189},
    {36, "Indian Thailand ", 'G', 214, 836, 303},
    {37, "Indian Bangladesh", 'G', 289, 734, 257},
    {38, "Ireland 1965", 'H', 506, -122, 611},
    {39, "ISTS 073 Astro 1969", 'C', 208, -435, -229},
    {40, "Johnston Island 1961", 'C', 191, -77, -204},
    {41, "Kandawala", 'G', -97, 787, 86},
    {42, "Kerguelen Island", 'C', 145, -187, 103},
    {43, "Kertau 1948", 'I', -11, 851, 5},
    {44, "La Reunion", 'C', 94, -948, -1262},
    {45, "L.C. 5 Astro ", 'E', 42, 124, 147},
    {46, "Liberia 1964", 'A', -90, 40, 88},
    {47, "Luzon", 'E', -133, -77, -51},
    {48, "Mindanao Island", 'E', -133, -79, -72},
    {49, "Mahe 1971", 'A', 41, -220, -134},
    {50, "Marco Astro ", 'C', -289, -124, 60},
    {51, "Massawa", 'F', 639, 405, 60},
    {52, "Merchich", 'A', 31, 146, 47},
    {53, "Midway Astro 1961", 'C', 912, -58, 1227},
    {54, "Minna", 'A', -92, -93, 122},
    {55, "Nahrwan Masirah Island", 'A', -247, -148, 369},
    {56, "Nahrwan United Arab Emirates", 'A', -249, -156, 381},
    {57, "Nahrwan Saudia Arabia", 'A', -231, -196, 482},
    {58, "Namibia", 'J', 616, 97, -251},
    {59, "Naparima, BWI", 'C', -2, 374, 172},
    {60, "NAD-27 Conus", 'E', -8, 160, 176},
    {61, "NAD-27 Alaska", 'E', -5, 135, 172},
    {62, "NAD-27 Bahamas", 'E', -4, 154, 178},
    {63, "NAD-27 San Salvador Island", 'E', 1, 140, 165},
    {64, "NAD-27 Canada", 'E', -10, 158, 187},
    {65, "NAD-27 Canal Zone", 'E', 0, 125, 201},
    {66, "NAD-27 Caribbean", 'E', -7, 152, 178},
    {67, "NAD-27 Central America", 'E', 0, 125, 194},
    {68, "NAD-27 Cuba", 'E', -9, 152, 178},
    {69, "NAD-27 Greenland", 'E', 11, 114, 195},
    {70, "NAD-27 Mexico", 'E', -12, 130, 190},
    {71, "North America 1983", 'K', 0, 0, 0},
    {72, "Observatorio 1966", 'C', -425, -169, 81},
    {73, "Old Egyptian 1930", 'L', -130, 110, -13},
    {74, "Old Hawaiian", 'E', 61, -285, -181},
    {75, "Oman", 'A', -346, -1, 224},
    {76, "Ordinance Survey of Great Britain", 'M', 375, -111, 431},
    {77, "Pico de las Nieves", 'C', -307, -92, 127},
    {78, "Pitcairn Astro 1967", 'C', 185, 165, 42},
    {79, "Provisional South Chilean 1963", 'C', 16, 196, 93},
    {80, "Provisional South American 1956", 'C', -288, 175, -376},
    {81, "Puerto Rico", 'E', 11, 72, -101},
    {82, "Qatar National", 'C', -128, -283, 22},
    {83, "Qornoq", 'C', 164, 138, -189},
    {84, "Rome 1940", 'C', -225, -65, 9},
    {85, "Santa Braz", 'C', -203, 141, 53},
    {86, "Santo (DOS)", 'C', 170, 42, 84},
    {87, "Sapper Hill 1943", 'C', -355, 16, 74},
    {88, "South American 1969", 'D', -57, 1, -41},
    {89, "South Asia", 'N', 7, -10, -26},
    {90, "Southeast Base", 'C', -499, -249, 314},
    {91, "Southwest Base", 'C', -104, -167, -38},
    {92, "Timbalai 1948", 'G', -689, 691, -46},
    {93, "Tokyo", 'F', -128, 481, 664},
    {94, "Tristan Astro 1968", 'C', -632, 438, -609},
    {95, "Viti Levu 1916", 'A', 51, 391, -36},
    {96, "Wake-Eniwetok 1960", 'O', 101, 52, -39},
    {97, "Zanderij", 'C', -265, 120, -358},
  };
  // Stops the test if the list and the table differ in length, so a row added to the table alone
  // cannot go unchecked.
  ASSERT_EQ(std::size(kPublished), kLastLocalDatum);
  for (const Published& p : kPublished) {
    const DatumEntry& d = datum_entry(p.n);
    EXPECT_STREQ(d.name, p.name) << p.n;
    EXPECT_EQ(d.ellipsoid, p.ellipsoid) << p.n;
    EXPECT_EQ(d.dx, p.dx) << p.n;
    EXPECT_EQ(d.dy, p.dy) << p.n;
    EXPECT_EQ(d.dz, p.dz) << p.n;
  }
}

// The ellipsoid differences worked out from the ellipsoids' published semi-major axes and
// inverse flattenings: a(WGS-84) - a and (f(WGS-84) - f) x 10^4, the table's 8 decimals.
TEST(DatumTable, EllipsoidDifferencesFollowThePublishedEllipsoids) {
  struct Published {
    char letter;
    const char* ellipsoid;
    double a, inverse_f;
  };
  const Published kEllipsoids[] = {
      {'A', "Clarke 1880", 6378249.145, 293.465},
      {'B', "Krassovsky 1940", 6378245.0, 298.3},
      {'C', "International 1924", 6378388.0, 297.0},
      {'D', "Australian National", 6378160.0, 298.25},
      {'E', "Clarke 1866", 6378206.4, 294.9786982},
      {'F', "Bessel 1841", 6377397.155, 299.1528128},
      {'G', "Everest 1830", 6377276.345, 300.8017},
      {'H', "Modified Airy", 6377340.189, 299.3249646},
      {'I', "Everest 1948", 6377304.063, 300.8017},
      {'J', "Bessel 1841 (Namibia)", 6377483.865, 299.1528128},
      {'K', "GRS 80", 6378137.0, 298.257222101},
      {'L', "Helmert 1906", 6378200.0, 298.3},
      {'M', "Airy 1830", 6377563.396, 299.3249646},
      {'N', "Modified Fischer 1960", 6378155.0, 298.3},
      {'O', "Hough 1960", 6378270.0, 297.0},
      {'P', "WGS 84", 6378137.0, 298.257223563},
  };
  const double wgs84_f = 1.0 / 298.257223563;
  for (const Published& e : kEllipsoids) {
    EllipsoidDifference d = ellipsoid_difference(e.letter);
    // Half a unit in the third decimal, the finest the axes above are given to. Letter F:
    // 6378137.0 - 6377397.155 = 739.845.
    EXPECT_NEAR(d.delta_a, 6378137.0 - e.a, 5e-4) << e.ellipsoid;
    // Rounding to 8 decimals moves a value by up to 5e-9, and 6e-9 leaves a little room for the
    // arithmetic. Letter C: 0.00335281 - 0.00336700 = -0.00001419, about -0.1419 after the factor
    // 1e4.
    EXPECT_NEAR(d.delta_f_e4, (wgs84_f - 1.0 / e.inverse_f) * 1e4, 6e-9) << e.ellipsoid;
  }
}

TEST(DatumTable, ShiftAtTheOriginIsTheOffsetOverTheRadii) {
  // European 1950 on the International ellipsoid (a 6378388, f 1/297): at latitude and
  // longitude 0 only the offsets count.
  DatumShift s = molodensky_shift(datum_entry(28), {0, 0, 0});
  const double a = 6378388.0, f = kWgs84.f - (-0.14192702e-4);
  const double e2 = 2 * f - f * f;
  EXPECT_NEAR(s.longitude, -98.0 / 6378388.0, 1e-15);
  // At the equator dz points due north and is divided by the meridian radius, about 6335508 m.
  // Dividing by a instead would be off by about 1.3e-7 radians, far over the tolerance.
  EXPECT_NEAR(s.latitude, -121.0 / (a * (1 - e2)), 1e-15);
  EXPECT_NEAR(s.height, -87.0 + 251.0, 1e-9);  // dX - dA a/Rn with Rn = a
}

TEST(DatumTable, ShiftMatchesThePublishedFormulas) {
  for (const Case& c : kCases) {
    const DatumEntry& d = datum_entry(c.datum);
    const EllipsoidDifference e = ellipsoid_difference(d.ellipsoid);
    // The differences are WGS-84 less local, so subtracting them gives the local ellipsoid back:
    // for letter E, 6378137.0 + 69.4 = 6378206.4. The factor 1e-4 undoes the table's scaling of
    // the flattening.
    Ellipsoid local{kWgs84.a - e.delta_a, kWgs84.f - e.delta_f_e4 * 1e-4};
    DatumShift want = published_molodensky(local, e.delta_a, e.delta_f_e4 * 1e-4, d.dx, d.dy,
                                           d.dz, c.lat_deg * kDeg, c.lon_deg * kDeg, c.h);
    DatumShift got = molodensky_shift(d, {c.lat_deg * kDeg, c.lon_deg * kDeg, c.h});
    // Room for rounding only: 1e-14 radians is less than a tenth of a micrometre on the ground, so
    // a larger gap means that a term differs.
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
    // The shift leads from local to WGS-84, so it is subtracted here. The way out must use the
    // local ellipsoid and the way back kWgs84, with the offsets added in between.
    to_ecef(local, phi - s.latitude, lam - s.longitude, c.h - s.height, x, y, z);
    from_ecef(kWgs84, x + d.dx, y + d.dy, z + d.dz, phi2, lam2, h2);
    EXPECT_NEAR((phi2 - phi) * 6.37e6, 0.0, 0.3) << d.name;
    // cos(phi) allows for meridians closing up towards the poles. The plain difference works
    // because no position lies near the 180 degree line, where atan2 jumps from pi to -pi.
    EXPECT_NEAR((lam2 - lam) * 6.37e6 * std::cos(phi), 0.0, 0.3) << d.name;
    EXPECT_NEAR(h2 - c.h, 0.0, 0.3) << d.name;
  }
}

TEST(DatumTable, NoLongitudeShiftAtAPole) {
  // The cosine of the double nearest pi / 2 is about 6e-17, not 0, so a check for exactly 0 would
  // miss the pole. Dividing by it would give a finite shift of some 1e11 radians, which is why
  // longitude is compared with 0 and not just tested for being finite.
  DatumShift s = molodensky_shift(datum_entry(28), {kPi / 2, 0.3, 0});
  EXPECT_EQ(s.longitude, 0.0);
  EXPECT_TRUE(std::isfinite(s.latitude));
  EXPECT_TRUE(std::isfinite(s.height));
}

}  // namespace
