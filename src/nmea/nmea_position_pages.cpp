// The position, time and motion fields of GGA, GLL, RMC, VTG, ZDA and PTQXALT.
#include <cmath>
#include <string_view>

#include "files/datum_commands.h"
#include "nmea/nmea_dispatch.h"
#include "nmea/nmea_handlers.h"
#include "nmea/nmea_page_fields.h"
#include "shown/current_fix.h"
#include "shown/page_text.h"
#include "shown/position_format.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Characters [from, from + count) of a field, or fewer where it is shorter.
std::string_view part(std::string_view s, size_t from, size_t count = std::string_view::npos) {
  // substr throws for a start beyond the end, so a short or empty field gives an empty part
  // instead, which the conversions read as 0.
  if (from >= s.size()) return {};
  return s.substr(from, count);
}

// A letter field's character; an empty field is shown as a blank.
char letter(const char* field) { return field[0] != '\0' ? field[0] : ' '; }

// hhmmss.ss: sets the time of day and shows it (with the fix valid mark) unless it is 0.
void show_time(Vestor& v, std::string_view field) {
  // The parts are taken by position: "123519.50" gives 12 hours, 35 minutes and 19.5 seconds, a
  // time of day of 45319.5.
  float seconds = static_cast<float>(nmea_real(part(field, 4)));
  long minutes = nmea_int(part(field, 2, 2));
  long hours = nmea_int(part(field, 0, 2));
  NmeaSolution& s = v.nmea.solution;
  s.time_of_day = static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 +
                  static_cast<double>(seconds);
  // An empty field ends here with 0 stored and the shown time untouched; relaxed_gsa_first_slot
  // takes that 0 as no time of day.
  if (s.time_of_day == 0.0) return;
  NmeaSeenValue shown;
  // The mark comes from fix_valid, so GGA, GLL and RMC set it before they call show_time. ZDA has
  // no status and shows the mark the last such sentence left.
  shown.letter = s.fix_valid != 0 ? '*' : ' ';
  shown.whole[0] = hours;
  shown.whole[1] = minutes;
  shown.number = static_cast<double>(seconds);
  show_page_field(v, NmeaPageField::Time, shown);
}

// ddmm.mmmm (or dddmm.mmmm): degrees plus minutes / 60.
double angle_value(std::string_view field, size_t degree_digits) {
  // "4807.038" with two degree digits is 48 + 7.038 / 60 = 48.1173; a longitude needs three, so
  // "01131.000" is 11 + 31 / 60 = 11.5167.
  return nmea_real(part(field, 0, degree_digits)) +
         nmea_real(part(field, degree_digits)) * 0.016666666666666666;
}

// Latitude and longitude from four fields from `first`, the height from its two numbers.
void show_position(Vestor& v, const NmeaFields& f, int first, std::string_view altitude,
                   std::string_view separation) {
  NmeaSolution& s = v.nmea.solution;
  DatumShift shift = current_datum_shift(v);
  s.latitude_hemisphere = letter(f[first + 1]);
  s.longitude_hemisphere = letter(f[first + 3]);
  double latitude = angle_value(f.view(first), 2);
  double longitude = angle_value(f.view(first + 2), 3);
  // Only S and W turn the sign; with another letter or a blank the value stays positive.
  if (s.latitude_hemisphere == 'S') latitude = -latitude;
  if (s.longitude_hemisphere == 'W') longitude = -longitude;
  // The shift is in radians and the angles here are in degrees, so it is converted before it is
  // taken off. The unshifted latitude and longitude stay in the locals for note_current_position
  // below.
  s.signed_latitude = latitude - shift.latitude * kDegreesPerRadian;
  s.signed_longitude = longitude - shift.longitude * kDegreesPerRadian;
  s.latitude = std::fabs(s.signed_latitude);
  s.longitude = std::fabs(s.signed_longitude);
  // For GGA, 545.4 and 46.9 give 592.3. GLL and RMC pass "0.0" twice, which leaves 0 here;
  // gga_seen keeps that 0 from being noted as the received height or shown.
  s.height = nmea_real(altitude) + nmea_real(separation);
  // The position as received is where a datum selected later computes its shift; only GGA
  // reports a height.
  const double height = s.gga_seen ? s.height : v.position.received.height;
  note_current_position(v, {latitude / kDegreesPerRadian, longitude / kDegreesPerRadian, height});

  const bool delta = v.shell.delta_view;
  // The offsets have to be computed from the new position before north, east and up are read
  // below.
  if (delta) update_nmea_offsets(v);
  show_page_field(v, NmeaPageField::Latitude,
                  number_value(delta ? s.north : s.latitude, delta, s.latitude_hemisphere));
  show_page_field(v, NmeaPageField::Longitude,
                  number_value(delta ? s.east : s.longitude, delta, s.longitude_hemisphere));
  if (s.gga_seen) show_page_field(v, NmeaPageField::Height, number_value(delta ? s.up : s.height, delta));
  // Cleared once used, so one GGA lets one height through and a following GLL or RMC leaves the
  // shown height alone.
  s.gga_seen = false;
}

// GLL field 6, RMC field 2, at (1, 7).
void show_status(Vestor& v, const char* field) {
  int16_t& mark = v.nmea.solution.fix_valid;
  // A blank clears the mark but leaves the status text on the screen as it was.
  if (field[0] == ' ') {
    mark = 0;
  } else if (field[0] == 'V') {
    show_page_field(v, NmeaPageField::Status, text_value(" NONE", true));
    mark = 0;
  } else {
    show_page_field(v, NmeaPageField::Status, text_value("  NAV", false));
    mark = 1;
  }
}

void show_date(Vestor& v, long month, long day, long year) {
  NmeaSeenValue shown;
  shown.whole[0] = month;
  shown.whole[1] = day;
  shown.whole[2] = year;
  show_page_field(v, NmeaPageField::Date, shown);
}

void show_speed(Vestor& v, std::string_view field) {
  show_page_field(v, NmeaPageField::Speed, number_value(nmea_real(field)));
}

void show_course(Vestor& v, std::string_view field) {
  show_page_field(v, NmeaPageField::Course, number_value(nmea_real(field)));
}

}  // namespace

void handle_gga(Vestor& v, const NmeaFields& f) {
  NmeaSolution& s = v.nmea.solution;
  // Set before show_position, which tests the flag to accept the height and then clears it.
  s.gga_seen = true;
  s.fix_quality = static_cast<int16_t>(nmea_int(f.view(6)));
  switch (s.fix_quality) {
    case 1: show_page_field(v, NmeaPageField::Quality, text_value("  SPS", false)); break;
    case 2: show_page_field(v, NmeaPageField::Quality, text_value(" DGPS", false)); break;
    case 3: show_page_field(v, NmeaPageField::Quality, text_value("  PPS", false)); break;
    default: show_page_field(v, NmeaPageField::Quality, text_value(" NONE", true)); break;
  }
  // The quality serves as the validity mark, 0 meaning no fix, and has to be in place before
  // show_time reads it.
  s.fix_valid = s.fix_quality;
  show_time(v, f.view(1));
  show_position(v, f, 2, f.view(9), f.view(11));
  s.satellites_used = static_cast<int16_t>(nmea_int(f.view(7)));
  // An empty or zero count is stored, but the screen keeps the last count shown; the HDOP below is
  // treated the same way.
  if (s.satellites_used != 0) show_page_field(v, NmeaPageField::Satellites, whole_value(s.satellites_used));
  s.hdop = static_cast<float>(nmea_real(f.view(8)));
  if (s.hdop != 0.0f) show_page_field(v, NmeaPageField::Hdop, number_value(static_cast<double>(s.hdop)));
  show_page_field(v, NmeaPageField::Separation, number_value(nmea_real(f.view(13))));
  show_page_field(v, NmeaPageField::Station, whole_value(nmea_int(f.view(14))));
  // Altitude and separation are passed on apart, as the solution keeps only their sum.
  note_nmea_fix(v, nmea_real(f.view(9)), nmea_real(f.view(11)));
}

void handle_gll(Vestor& v, const NmeaFields& f) {
  show_position(v, f, 1, "0.0", "0.0");
  // The status goes before the time, whose mark depends on it.
  show_status(v, f[6]);
  show_time(v, f.view(5));
}

void handle_rmc(Vestor& v, const NmeaFields& f) {
  show_status(v, f[2]);
  show_time(v, f.view(1));
  show_position(v, f, 3, "0.0", "0.0");
  show_speed(v, f.view(7));
  show_course(v, f.view(8));
  const std::string_view date = f.view(9);
  // The date is ddmmyy and is shown month first: "230394" appears as 03/23/94. An empty date gives
  // month 0 and leaves the shown date alone.
  long month = nmea_int(part(date, 2, 2));
  if (month != 0) show_date(v, month, nmea_int(part(date, 0, 2)), nmea_int(part(date, 4, 2)));
  show_page_field(v, NmeaPageField::Variation, number_value(nmea_real(f.view(10)), false, letter(f[11])));
}

void handle_vtg(Vestor& v, const NmeaFields& f) {
  show_course(v, f.view(1));
  // Field 5 is the speed in knots, the same unit as RMC field 7, so both can share the Speed
  // field.
  show_speed(v, f.view(5));
}

void handle_zda(Vestor& v, const NmeaFields& f) {
  show_time(v, f.view(1));
  long day = nmea_int(f.view(2));
  // ZDA sends the year with four digits; the remainder turns 1994 into 94, which fits the
  // two-digit place. Day 0 stands for an empty date.
  if (day != 0) show_date(v, nmea_int(f.view(3)), day, nmea_int(f.view(4)) % 100);
}

void handle_alt(Vestor& v, const NmeaFields& f) {
  NmeaSolution& s = v.nmea.solution;
  // This report brings a height without a position, so the delta view takes the reference height
  // off directly instead of calling update_nmea_offsets, and s.up keeps its earlier value.
  s.height = nmea_real(f.view(1)) + nmea_real(f.view(3));
  const bool delta = v.shell.delta_view;
  show_page_field(v, NmeaPageField::Height,
                  number_value(delta ? s.height - v.config.reference_height : s.height, delta));
}
