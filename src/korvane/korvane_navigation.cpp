// The KORVANE navigation solution (messages 103 and 153; 153 carries every field two words
// later and adds two clock fields): time and date, ECEF position, dilutions, FOM, navigation
// status, position or its offsets from the reference position, velocity, channel table, the
// solution filter and the "LLA" extraction line.
//
// Every message does what the rest of the program relies on (the fix and its bells, the
// position and the datum's place, the current fix, the filter and its counts, the extraction
// line); the page's fields are painted when seen, from the words of the latest message.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/seen_painting.h"
#include "console/status_fields.h"
#include "console/text_format.h"
#include "console/truncation.h"
#include "files/datum_commands.h"
#include "host/ordered_writer.h"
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

constexpr int kDilutionRows[] = {6, 7, 5, 8, 4};  // HDOP, VDOP, PDOP, TDOP, GDOP

struct Dilutions {
  double hdop, vdop, pdop;
};

Dilutions dilutions(FrameView frame, int k) {
  return {signed_word(frame, N::kDilutions + k) * 0.01,
          signed_word(frame, N::kDilutions + k + 1) * 0.01,
          signed_word(frame, N::kDilutions + k + 2) * 0.01};
}

struct Offsets {
  double east = 0.0, north = 0.0, up = 0.0;
};

void show_position(Vestor& v, double latitude, double longitude, double height,
                   const Offsets& o) {
  // The offsets take over the three rows of the position, so only one of the two views is drawn.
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
  // All limits are inclusive, and one failed test rejects the solution.
  return fom <= f.fom && satellites >= f.sats && d.pdop <= f.pdop && d.hdop <= f.hdop &&
         d.vdop <= f.vdop;
}

// What an "LLA" line is made of: the time and the position as shown (degrees after the datum
// shift, metres), the option, and the reference (kept unchanged while lines use it), so that
// the line can be computed on any thread.
struct LlaLine {
  const LineReference* reference;
  double time_of_week, latitude, longitude, height;
  bool remove_sign;
};

// "%10.3f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n": time, longitude, latitude,
// height and the offsets from the reference, the signs of latitude and longitude removed when
// asked (the offsets keep theirs).
size_t format_lla_line(const LlaLine& l, char* out, size_t size, std::FILE* f) {
  Offsets o;
  offsets_from_line_reference(*l.reference, l.latitude, l.longitude, l.height, o.east, o.north,
                              o.up);
  const double lon = l.remove_sign ? std::fabs(l.longitude) : l.longitude;
  const double lat = l.remove_sign ? std::fabs(l.latitude) : l.latitude;
  const FixedField fields[] = {{l.time_of_week, 10, 3}, {lon, 10, 6},    {lat, 11, 6},
                               {l.height, 9, 2},        {o.east, 10, 2}, {o.north, 11, 2},
                               {o.up, 9, 2}};
  if (f != nullptr) return static_cast<size_t>(write_fixed_fields(f, fields, " \t", "\n"));
  return format_fixed_fields(out, size, fields, " \t", "\n");
}

size_t format_lla_job(const void* record, char* out, size_t size) {
  LlaLine l;
  std::memcpy(&l, record, sizeof l);
  return format_lla_line(l, out, size, nullptr);
}

// The line goes to the extraction file's pipeline, which computes and formats it off this
// thread in its place among the file's other writes; a file without one is written here.
void write_position_line(Vestor& v, double time_of_week, double latitude, double longitude,
                         double height) {
  static_assert(sizeof(LlaLine) <= OrderedWriter::kRecordLimit);
  if (OrderedWriter* w = v.shell.extraction_writer.get()) {
    w->append_job(format_lla_job, LlaLine{kept_line_reference(v, *w), time_of_week, latitude,
                                          longitude, height, v.shell.remove_sign});
    return;
  }
  const LineReference here = line_reference(v);
  format_lla_line(LlaLine{&here, time_of_week, latitude, longitude, height, v.shell.remove_sign},
                  nullptr, 0, v.shell.extraction_file);
}

// The page's fields from the snapshot of the latest message.
void paint_navigation(Vestor& v) {
  KorvaneSeenNavigation& seen = v.korvane.seen_navigation;
  seen.unpainted = false;
  const FrameView frame = kept_korvane_frame(seen.frame);
  const int k = seen.offset;
  show_time_fields(v, frame, k, korvane_float48(frame, N::kTimeOfWeek + k));
  for (int i = 0; i < 3; ++i)
    put_formatted_at(v, 18 + i, 6, "  %10.1f", korvane_float48(frame, N::kEcef + k + 3 * i));
  for (int i = 0; i < 5; ++i)
    put_formatted_at(v, kDilutionRows[i], 19, "%6.2f",
                     signed_word(frame, N::kDilutions + k + i) * 0.01);

  // Bits 0-8 of word 61: a 9-bit signed number, bit 8 the sign.
  int raw = korvane_word(frame, N::kClockDrift + k) & 0x1FF;
  put_formatted_at(v, 24, 21, "%9.2G", (raw >= 0x100 ? raw - 0x200 : raw) * 0.1);

  uint16_t status = korvane_word(frame, N::kStatus + k);
  put_formatted_at(v, 1, 21, "%4d", (status >> 4) & 0x7);
  put_formatted_at(v, 2, 7, "%5d", (status >> 8) & 0xF);

  if (k == 2) {
    const double drift = korvane_float32(frame, N::kClockDrift153);
    const double bias = korvane_float32(frame, N::kClockBias153);
    put_formatted_at(v, 24, 21, "%9.2G", drift);
    put_formatted_at(v, 22, 21, "%9.2G", bias);
  }

  show_korvane_navigation_status(v, frame, k);

  double latitude = seen.latitude * kDegreesPerRadian;
  double longitude = seen.longitude * kDegreesPerRadian;
  Offsets o;
  if (v.shell.delta_view)
    offsets_from_reference(v, latitude, longitude, seen.height, o.east, o.north, o.up);
  show_position(v, latitude, longitude, seen.height, o);
  show_korvane_velocity(v, frame, k);
  show_korvane_channel_table(v, frame, k);
  put_formatted_at(v, 6, 7, "%s", (korvane_word(frame, N::kPowerMode + k) & 1) ? " FULL" : "  CYC");
  show_filter_status(v, seen.filtered);
  korvane_time_tag_painted(v);
}

// A real field of the frame below 2^bits in magnitude, told from its exponent alone (the
// mantissa is below 1); a larger exponent is decoded and compared.
bool float48_within(FrameView frame, int n, int bits, double low, double high) {
  if ((korvane_word(frame, n) & 0xFF) <= 128 + bits) return true;
  double x = korvane_float48(frame, n);
  return x > low && x < high;
}
bool float32_within(FrameView frame, int n, int bits, double low, double high) {
  if ((korvane_word(frame, n) & 0xFF) <= 128 + bits) return true;
  double x = korvane_float32(frame, n);
  return x > low && x < high;
}

bool int_within(int x, int low, int high) { return x >= low && x <= high; }

// Whether the page's fields keep their widths for this message: then painting only the latest
// message leaves the cells painting every one would. A damaged value that would print wider
// (or a day name that would not be written) is painted at once instead.
bool navigation_keeps_width(Vestor& v, FrameView frame, int k, double time_of_week, double utc,
                            double latitude, double longitude, double height) {
  const double day = std::floor(time_of_week * kDaysPerSecond);
  if (!(day >= 0.0 && day < 7.0) || !(utc >= 0.0 && utc < 3.6e6)) return false;
  if (!int_within(signed_word(frame, N::kGpsWeek + k), -999, 9999) ||
      !int_within(signed_word(frame, N::kMonth + k), -9, 99) ||
      !int_within(signed_word(frame, N::kDay + k), -9, 99) ||
      !int_within(signed_word(frame, N::kYear + k) % 100, -9, 99))
    return false;
  for (int i = 0; i < 3; ++i)  // "%10.1f"
    if (!float48_within(frame, N::kEcef + k + 3 * i, 23, -9999999.0, 99999999.0)) return false;
  for (int i = 0; i < 5; ++i)  // "%6.2f" of hundredths
    if (signed_word(frame, N::kDilutions + k + i) < -9999) return false;
  for (int i = 0; i < 3; ++i)  // "%6.2f" of each velocity
    if (!float32_within(frame, N::kVelocityEast + k + 2 * i, 6, -99.0, 999.0)) return false;
  // The speed's "%6.2f": with both ground velocities below 64 it is below 167.
  if ((korvane_word(frame, N::kVelocityEast + k) & 0xFF) > 134 ||
      (korvane_word(frame, N::kVelocityNorth + k) & 0xFF) > 134) {
    double east = korvane_float32(frame, N::kVelocityEast + k);
    double north = korvane_float32(frame, N::kVelocityNorth + k);
    if (!(std::sqrt(east * east + north * north) * 1.836735 < 999.0)) return false;
  }
  if (k == 0)
    for (int c = 1; c <= 5; ++c)  // "%2d" of the high byte
      if ((korvane_word(frame, N::channel(c) + 1) >> 8) > 99) return false;
  if (v.shell.delta_view) {
    Offsets o;
    offsets_from_reference(v, latitude, longitude, height, o.east, o.north, o.up);
    for (double x : {o.east, o.north, o.up})
      if (!(x > -99999999.0 && x < 999999999.0)) return false;
    return true;
  }
  return std::fabs(latitude) < 99.0 && std::fabs(longitude) < 999.0 && height > -99999.0 &&
         height < 999999.0;
}

void take_navigation(Vestor& v, FrameView frame, int k) {
  const double time_of_week = korvane_float48(frame, N::kTimeOfWeek + k);
  const Dilutions dops = dilutions(frame, k);
  const uint16_t status = korvane_word(frame, N::kStatus + k);
  const int satellites = (status >> 4) & 0x7;
  const int fom = (status >> 8) & 0xF;
  take_korvane_navigation_status(v, frame, k);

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
  const double latitude = s.latitude * kDegreesPerRadian;
  const double longitude = s.longitude * kDegreesPerRadian;

  // Bit 15 marks a differential 3D fix (bit 3 set, bits 7 and 1 clear).
  const bool differential = (status & 0x808Au) == 0x8008u;
  const double utc = korvane_float48(frame, N::kUtcTime + k);
  note_korvane_fix(v, satellites, differential, dops.hdop, utc);

  ++v.shell.total_solutions;
  bool passes = solution_passes(v, fom, satellites, dops);
  v.pages.filtered = passes ? 0 : 1;
  if (passes) {
    ++v.shell.accepted_solutions;
    if (extracting(v, "LLA")) write_position_line(v, time_of_week, latitude, longitude, s.height);
  }

  if (v.shell.screen_never_seen) return;
  KorvaneSeenNavigation& seen = v.korvane.seen_navigation;
  // 103 and 153 write their channel lines and clock fields in other widths: a message of the
  // other kind than the one waiting is painted after it.
  const bool fits =
      navigation_keeps_width(v, frame, k, time_of_week, utc, latitude, longitude, s.height) &&
      !(seen.unpainted && seen.offset != k);
  if (!fits) paint_seen_fields(v);  // what is pending goes first, with the values it had
  note_unpainted_time_tag(v, frame, N::kTimeTag + k);
  keep_korvane_frame(seen.frame, frame);
  seen.offset = k;
  seen.latitude = s.latitude;
  seen.longitude = s.longitude;
  seen.height = s.height;
  seen.filtered = !passes;
  seen.unpainted = true;
  paint_soon(v, fits, paint_navigation);
}

}  // namespace

void handle_korvane_103(Vestor& v, FrameView frame) { take_navigation(v, frame, 0); }
void handle_korvane_153(Vestor& v, FrameView frame) { take_navigation(v, frame, 2); }
