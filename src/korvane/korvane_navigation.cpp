// The KORVANE navigation solution (messages 103 and 153; 153 carries every field two words
// later and adds two clock fields): time and date, ECEF position, dilutions, FOM, navigation
// status, position or its offsets from the reference position, velocity, channel table, the
// solution filter and the "LLA" extraction line.
#include <cmath>
#include <cstdio>

#include "console/status_fields.h"
#include "console/text_format.h"
#include "console/truncation.h"
#include "files/datum_commands.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_handlers.h"
#include "korvane/korvane_pages.h"
#include "korvane/korvane_words.h"
#include "shown/current_fix.h"
#include "shown/nav_solution_fields.h"
#include "shown/page_text.h"
#include "shown/position_format.h"
#include "shown/position_offsets.h"
#include "vestor.h"

namespace {

using N = KorvaneNavigationWords;

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kDaysPerSecond = 1.1574074074074073e-05;
constexpr const char* kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// A damaged field prints as a wide number instead of an undefined conversion.
int truncated(double x) { return truncated_int32(x); }

int16_t signed_word(FrameView frame, int n) { return static_cast<int16_t>(korvane_word(frame, n)); }

void show_time_fields(Vestor& v, FrameView frame, int k, double time_of_week) {
  double day = std::floor(time_of_week * kDaysPerSecond);
  if (day >= 0.0 && day < 7.0) put_formatted_at(v, 5, 41, "%s", kDayNames[static_cast<int>(day)]);
  put_formatted_at(v, 5, 32, "%4d ", signed_word(frame, N::kGpsWeek + k));

  double utc = korvane_float48(frame, N::kUtcTime + k);
  int hours = truncated(utc / 3600.0);
  int minutes = truncated((utc - hours * 3600.0) / 60.0);
  int seconds = truncated(utc - hours * 3600.0 - minutes * 60.0);
  int milliseconds = truncated((utc - std::trunc(utc)) * 1000.0);
  put_formatted_at(v, 2, 31, "%3d:%02d:%02d.%03d", hours, minutes, seconds, milliseconds);
  put_formatted_at(v, 2, 31, "%s", korvane_word(frame, N::kTimeValid + k) != 0 ? "*" : " ");

  put_formatted_at(v, 1, 36, "%02d/%02d/%02d ", signed_word(frame, N::kMonth + k),
                   signed_word(frame, N::kDay + k), signed_word(frame, N::kYear + k) % 100);
  show_korvane_time_tag(v, frame, N::kTimeTag + k);
}

struct Dilutions {
  double hdop, vdop, pdop;
};

Dilutions show_dilutions(Vestor& v, FrameView frame, int k) {
  constexpr int kRows[] = {6, 7, 5, 8, 4};  // HDOP, VDOP, PDOP, TDOP, GDOP
  double d[5];
  for (int i = 0; i < 5; ++i) {
    d[i] = signed_word(frame, N::kDilutions + k + i) * 0.01;
    put_formatted_at(v, kRows[i], 19, "%6.2f", d[i]);
  }
  return {d[0], d[1], d[2]};
}

struct Offsets {
  double east = 0.0, north = 0.0, up = 0.0;
};

void show_position(Vestor& v, double latitude, double longitude, double height,
                   const Offsets& o) {
  if (v.shell.delta_view) {
    put_formatted_at(v, 14, 6, "%12.2f ", o.north);
    put_formatted_at(v, 15, 6, "%12.2f ", o.east);
    put_formatted_at(v, 16, 6, "%12.2f", o.up);
    return;
  }
  char text[40];
  format_latitude(latitude, text, sizeof text);
  put_formatted_at(v, 14, 6, "%s", text);
  format_longitude(longitude, text, sizeof text);
  put_formatted_at(v, 15, 6, "%s", text);
  put_formatted_at(v, 16, 6, "    %8.1f", height);
}

bool solution_passes(Vestor& v, int fom, int satellites, const Dilutions& d) {
  const SolutionFilter& f = v.config.filter;
  return fom <= f.fom && satellites >= f.sats && d.pdop <= f.pdop && d.hdop <= f.hdop &&
         d.vdop <= f.vdop;
}

void write_position_line(Vestor& v, double time_of_week, double latitude, double longitude,
                         double height, const Offsets& o) {
  double lon = v.shell.remove_sign ? std::fabs(longitude) : longitude;
  double lat = v.shell.remove_sign ? std::fabs(latitude) : latitude;
  // "%10.3f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n"
  const FixedField fields[] = {{time_of_week, 10, 3}, {lon, 10, 6},    {lat, 11, 6},
                               {height, 9, 2},        {o.east, 10, 2}, {o.north, 11, 2},
                               {o.up, 9, 2}};
  write_fixed_fields(v.shell.extraction_file, fields, " \t", "\n");
}

void show_navigation(Vestor& v, FrameView frame, int k) {
  double time_of_week = korvane_float48(frame, N::kTimeOfWeek + k);
  show_time_fields(v, frame, k, time_of_week);
  for (int i = 0; i < 3; ++i)
    put_formatted_at(v, 18 + i, 6, "  %10.1f", korvane_float48(frame, N::kEcef + k + 3 * i));
  Dilutions dops = show_dilutions(v, frame, k);

  // Bits 0-8 of word 61: a 9-bit signed number, bit 8 the sign.
  int raw = korvane_word(frame, N::kClockDrift + k) & 0x1FF;
  put_formatted_at(v, 24, 21, "%9.2G", (raw >= 0x100 ? raw - 0x200 : raw) * 0.1);

  uint16_t status = korvane_word(frame, N::kStatus + k);
  int satellites = (status >> 4) & 0x7;
  int fom = (status >> 8) & 0xF;
  put_formatted_at(v, 1, 21, "%4d", satellites);
  put_formatted_at(v, 2, 7, "%5d", fom);

  if (k == 2) {
    const double drift = korvane_float32(frame, N::kClockDrift153);
    const double bias = korvane_float32(frame, N::kClockBias153);
    put_formatted_at(v, 24, 21, "%9.2G", drift);
    put_formatted_at(v, 22, 21, "%9.2G", bias);
  }

  show_korvane_navigation_status(v, frame, k);

  // The position as received (WGS-84) is where a datum selected later computes its shift.
  const GeodeticPosition received{korvane_float48(frame, N::kLatitude + k),
                                  korvane_float48(frame, N::kLongitude + k),
                                  static_cast<double>(korvane_float32(frame, N::kHeight + k))};
  note_current_position(v, received);
  DatumShift shift = current_datum_shift(v);
  GeodeticPosition& s = v.position.korvane_shown;
  s.latitude = received.latitude - shift.latitude;
  s.longitude = received.longitude - shift.longitude;
  s.height = received.height - shift.height;
  double latitude = s.latitude * kDegreesPerRadian;
  double longitude = s.longitude * kDegreesPerRadian;

  Offsets o;
  if (v.shell.delta_view || v.shell.xtract)
    offsets_from_reference(v, latitude, longitude, s.height, o.east, o.north, o.up);
  show_position(v, latitude, longitude, s.height, o);
  // Bit 15 marks a differential 3D fix (bit 3 set, bits 7 and 1 clear).
  bool differential = (status & 0x808Au) == 0x8008u;
  note_korvane_fix(v, satellites, differential, dops.hdop, korvane_float48(frame, N::kUtcTime + k));
  show_korvane_velocity(v, frame, k);
  show_korvane_channel_table(v, frame, k);
  put_formatted_at(v, 6, 7, "%s", (korvane_word(frame, N::kPowerMode + k) & 1) ? " FULL" : "  CYC");

  ++v.shell.total_solutions;
  bool passes = solution_passes(v, fom, satellites, dops);
  v.pages.filtered = passes ? 0 : 1;
  if (passes) {
    ++v.shell.accepted_solutions;
    if (extracting(v, "LLA")) write_position_line(v, time_of_week, latitude, longitude, s.height, o);
  }
  show_filter_status(v, !passes);
}

}  // namespace

void handle_korvane_103(Vestor& v, FrameView frame) { show_navigation(v, frame, 0); }
void handle_korvane_153(Vestor& v, FrameView frame) { show_navigation(v, frame, 2); }
