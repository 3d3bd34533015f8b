/*
 * Turns a datum number and a position into the shift between a local datum and WGS 84. A number
 * picks a datum row, the row's ellipsoid letter picks the differences in size and flattening, and
 * the Molodensky formulas combine these with the row's three axis offsets. Both tables are
 * constant and nothing is kept between calls, so the functions need no set order. Numbers and
 * letters outside the tables fall back to WGS 84, whose differences are all zero.
 */
#include "config/datum_table.h"

#include <array>
#include <cmath>

namespace {

// Letter P and zero offsets make each term of the shift zero, so this entry leaves a position
// where it is.
constexpr DatumEntry kWgs84{"WGS-84", 'P', 0, 0, 0};

// Index n - 1 holds datum n.
constexpr std::array<DatumEntry, kLastLocalDatum> kLocalDatums{{
    {"Adindan", 'A', -162, -12, 206},
    {"AFG", 'B', -43, -163, 45},
    {"AIN EL ABD 1970", 'C', -150, -251, -2},
    {"Anna 1 Astro 1965", 'D', -491, -22, 435},
    {"ARC 1950", 'A', -143, -90, -294},
    {"ARC 1960", 'A', -160, -8, -300},
    {"Ascension Island 1958", 'C', -207, 107, 52},
    {"Astro Beacon 'E'", 'C', 145, 75, -272},
    {"Astro B4 SOR. ATOLL", 'C', 114, -116, -333},
    {"Astro POS 71/4", 'C', -320, 550, -494},
    {"Astronomic Station 1952", 'C', 124, -234, -25},
    {"Australian Geodetic 1966", 'D', -133, -48, 148},
    {"Australian Geodetic 1984", 'D', -134, -48, 149},
    {"Bellevue (IGN)", 'C', -127, -769, 472},
    {"Bermuda 1957", 'E', -73, 213, 296},
    {"Bogota Observatory", 'C', 307, 304, -318},
    {"Campo Inchauspe", 'C', -148, 136, 90},
    {"Canton Island 1966", 'C', 298, -304, -375},
    {"Cape", 'A', -136, -108, -292},
    {"Cape Canaveral", 'E', -2, 150, 181},
    {"Carthage", 'A', -263, 6, 431},
    {"Chatham 1971", 'C', 175, -38, 113},
    {"Chua Astro", 'C', -134, 229, -29},
    {"Corrego Alegre", 'C', -206, 172, -6},
    {"Djakarta (Batavia)", 'F', -377, 681, -50},
    {"DOS 1968", 'C', 230, -199, -752},
    {"Easter Island 1967", 'C', 211, 147, 111},
    {"European 1950", 'C', -87, -98, -121},
    {"European 1979", 'C', -86, -98, -119},
    {"Gandajika Base", 'C', -133, -321, 50},
    {"Geodetic Datum 1949", 'C', 84, -22, 209},
    {"Guam 1963", 'E', -100, -248, 259},
    {"GUX 1 Astro", 'C', 252, -209, -751},
    {"Hjorsey 1955", 'C', -73, 46, -86},
    {"Hong Kong 1963", 'C', -156, -271, -189},
    {"Indian Thailand ", 'G', 214, 836, 303},
    {"Indian Bangladesh", 'G', 289, 734, 257},
    {"Ireland 1965", 'H', 506, -122, 611},
    {"ISTS 073 Astro 1969", 'C', 208, -435, -229},
    {"Johnston Island 1961", 'C', 191, -77, -204},
    {"Kandawala", 'G', -97, 787, 86},
    {"Kerguelen Island", 'C', 145, -187, 103},
    {"Kertau 1948", 'I', -11, 851, 5},
    {"La Reunion", 'C', 94, -948, -1262},
    {"L.C. 5 Astro ", 'E', 42, 124, 147},
    {"Liberia 1964", 'A', -90, 40, 88},
    {"Luzon", 'E', -133, -77, -51},
    {"Mindanao Island", 'E', -133, -79, -72},
    {"Mahe 1971", 'A', 41, -220, -134},
    {"Marco Astro ", 'C', -289, -124, 60},
    {"Massawa", 'F', 639, 405, 60},
    {"Merchich", 'A', 31, 146, 47},
    {"Midway Astro 1961", 'C', 912, -58, 1227},
    {"Minna", 'A', -92, -93, 122},
    {"Nahrwan Masirah Island", 'A', -247, -148, 369},
    {"Nahrwan United Arab Emirates", 'A', -249, -156, 381},
    {"Nahrwan Saudia Arabia", 'A', -231, -196, 482},
    {"Namibia", 'J', 616, 97, -251},
    {"Naparima, BWI", 'C', -2, 374, 172},
    {"NAD-27 Conus", 'E', -8, 160, 176},
    {"NAD-27 Alaska", 'E', -5, 135, 172},
    {"NAD-27 Bahamas", 'E', -4, 154, 178},
    {"NAD-27 San Salvador Island", 'E', 1, 140, 165},
    {"NAD-27 Canada", 'E', -10, 158, 187},
    {"NAD-27 Canal Zone", 'E', 0, 125, 201},
    {"NAD-27 Caribbean", 'E', -7, 152, 178},
    {"NAD-27 Central America", 'E', 0, 125, 194},
    {"NAD-27 Cuba", 'E', -9, 152, 178},
    {"NAD-27 Greenland", 'E', 11, 114, 195},
    {"NAD-27 Mexico", 'E', -12, 130, 190},
    {"North America 1983", 'K', 0, 0, 0},
    {"Observatorio 1966", 'C', -425, -169, 81},
    {"Old Egyptian 1930", 'L', -130, 110, -13},
    {"Old Hawaiian", 'E', 61, -285, -181},
    {"Oman", 'A', -346, -1, 224},
    {"Ordinance Survey of Great Britain", 'M', 375, -111, 431},
    {"Pico de las Nieves", 'C', -307, -92, 127},
    {"Pitcairn Astro 1967", 'C', 185, 165, 42},
    {"Provisional South Chilean 1963", 'C', 16, 196, 93},
    {"Provisional South American 1956", 'C', -288, 175, -376},
    {"Puerto Rico", 'E', 11, 72, -101},
    {"Qatar National", 'C', -128, -283, 22},
    {"Qornoq", 'C', 164, 138, -189},
    {"Rome 1940", 'C', -225, -65, 9},
    {"Santa Braz", 'C', -203, 141, 53},
    {"Santo (DOS)", 'C', 170, 42, 84},
    {"Sapper Hill 1943", 'C', -355, 16, 74},
    {"South American 1969", 'D', -57, 1, -41},
    {"South Asia", 'N', 7, -10, -26},
    {"Southeast Base", 'C', -499, -249, 314},
    {"Southwest Base", 'C', -104, -167, -38},
    {"Timbalai 1948", 'G', -689, 691, -46},
    {"Tokyo", 'F', -128, 481, 664},
    {"Tristan Astro 1968", 'C', -632, 438, -609},
    {"Viti Levu 1916", 'A', 51, 391, -36},
    {"Wake-Eniwetok 1960", 'O', 101, 52, -39},
    {"Zanderij", 'C', -265, 120, -358},
}};

// Index 0 is 'A'.
constexpr std::array<EllipsoidDifference, 16> kEllipsoids{{
    {-112.145, -0.54750714},  // A
    {-108, 0.00480795},       // B
    {-251, -0.14192702},      // C
    {-23, -0.00081204},       // D
    {-69.4, -0.37264639},     // E
    {739.845, 0.10037483},    // F
    {860.655, 0.28361368},    // G
    {796.811, 0.11960023},    // H
    {832.937, 0.28361368},    // I
    {653.135, 0.10037483},    // J
    {0, -0.00000016},         // K
    {-63, 0.00480795},        // L
    {573.604, 0.11960023},    // M
    {-18, 0.00480795},        // N
    {-133, -0.14192702},      // O
    {0, 0},                   // P
}};

// Checks each row's letter against A to P, the sixteen rows of kEllipsoids. ellipsoid_difference
// would quietly treat another letter as WGS 84 and drop the size and flattening terms.
constexpr bool ellipsoids_known() {
  for (const DatumEntry& d : kLocalDatums)
    if (d.ellipsoid < 'A' || d.ellipsoid > 'P') return false;
  return true;
}
// A mistyped letter in the datum table stops the build here instead of giving a wrong position at
// run time.
static_assert(ellipsoids_known());

constexpr double kWgs84SemiMajorAxis = 6378137.0;
constexpr double kWgs84Flattening = 0.00335281066474;

}  // namespace

// The reference is to constant static data, so it stays valid for the whole run. Number 5 reads
// index 4, ARC 1950; 0 and numbers past kLastLocalDatum give WGS 84, and so does a negative int,
// which converts to a huge unsigned value.
const DatumEntry& datum_entry(unsigned n) {
  if (n == 0 || n > kLastLocalDatum) return kWgs84;
  return kLocalDatums[n - 1];
}

// Letters are case-sensitive: 'E' gives index 4, while 'e' lies past 'P' and gets the last row, P,
// with zero differences.
EllipsoidDifference ellipsoid_difference(char ellipsoid) {
  if (ellipsoid < 'A' || ellipsoid > 'P') return kEllipsoids.back();
  return kEllipsoids[static_cast<unsigned>(ellipsoid - 'A')];
}

// Latitude and longitude go in and come out in radians, height in metres. The differences are WGS
// 84 minus local, so the result is what to add to a local position to reach WGS 84; the opposite
// direction needs the opposite sign.
DatumShift molodensky_shift(const DatumEntry& datum, const GeodeticPosition& at) {
  const EllipsoidDifference e = ellipsoid_difference(datum.ellipsoid);
  const double da = e.delta_a;
  // The table holds flattening differences times 10^4. For letter A, -0.54750714 becomes
  // -0.000054750714, so the local flattening is about 0.00340756, and the local semi-major axis is
  // 6378137 + 112.145 = 6378249.145 m.
  const double df = e.delta_f_e4 * 0.0001;
  const double dx = datum.dx, dy = datum.dy, dz = datum.dz;
  // The local ellipsoid.
  const double a = kWgs84SemiMajorAxis - da;
  const double f = kWgs84Flattening - df;
  // First eccentricity squared, 2f - f^2, from the local flattening; the radii below must use the
  // same ellipsoid as a and b.
  const double e2 = (2.0 - f) * f;
  const double b = a * (1.0 - f);

  const double sin_lat = std::sin(at.latitude), cos_lat = std::cos(at.latitude);
  const double sin_lon = std::sin(at.longitude), cos_lon = std::cos(at.longitude);
  // Shared by both radii. It is 1 at the equator and 1 - e2 at a pole, so it stays positive and
  // the root and division are defined.
  const double w = 1.0 - e2 * sin_lat * sin_lat;
  const double rn = a / std::sqrt(w);                  // prime vertical radius
  const double rm = a * (1.0 - e2) / std::pow(w, 1.5);  // meridian radius

  DatumShift s;
  // The sum is a northward displacement in metres; dividing by the meridian radius plus height
  // makes it an angle. For Adindan at latitude 0, longitude 0, height 0, only dz counts: 206 /
  // 6334855 is about 0.0000325 rad.
  s.latitude = (-dx * sin_lat * cos_lon - dy * sin_lat * sin_lon + dz * cos_lat +
                da * rn * e2 * sin_lat * cos_lat / a +
                df * (rm * a / b + rn * b / a) * sin_lat * cos_lat) /
               (rm + at.height);
  // At a pole every longitude is the same point: no longitude shift.
  const double across = (rn + at.height) * cos_lat;
  // The test is on metres from the earth's axis, not for exact zero: the cosine of a rounded pi/2
  // is about 6e-17, which leaves some 4e-10 m here, and dividing by that would give an enormous
  // angle.
  s.longitude = std::fabs(across) < 1e-6 ? 0.0 : (-dx * sin_lon + dy * cos_lon) / across;
  // For Adindan at latitude 0, longitude 0, rn equals a, so the shift is -162 + 112.145 = -49.855
  // m; the flattening term grows from zero at the equator towards the poles.
  s.height = dx * cos_lat * cos_lon + dy * cos_lat * sin_lon + dz * sin_lat - da * a / rn +
             df * (b / a) * rn * sin_lat * sin_lat;
  return s;
}
