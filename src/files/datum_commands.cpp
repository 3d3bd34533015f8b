/*
 * Runs the datum dialogs and keeps the shift that goes with the selected datum. In the KORVANE
 * protocols a selection is applied here: set_datum_shift computes the shift at the last good
 * received position, or at the reference position if there is none. In TALVEX binary the choice
 * goes to the receiver as message 1211, and a user-defined datum as message 1210. Angles in
 * positions are radians, while the configured reference is in degrees.
 */
#include "files/datum_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "binproto/command_send.h"
#include "binproto/talvex_words.h"
#include "config/datum_table.h"
#include "config/settings_files.h"  // the settings file name
#include "console/dialog.h"
#include "console/prompt_line.h"
#include "console/startup_notices.h"
#include "console/screen_output.h"
#include "console/truncation.h"
#include "vestor.h"

namespace {

constexpr double kDegreesToRadians = 1.0 / 57.29577951308232;

// A negative value keeps its two's complement bits: -150 becomes 0xFFFFFF6A.
uint32_t truncated_32(double x) { return static_cast<uint32_t>(truncated_int32(x)); }

uint16_t truncated_16(double x) { return static_cast<uint16_t>(truncated_32(x)); }

// Low word first: 6378137 (0x00615299) is stored as 0x5299, then 0x0061.
void put_long_words(std::array<uint16_t, 14>& w, size_t at, uint32_t value) {
  w[at] = static_cast<uint16_t>(value & 0xFFFF);
  w[at + 1] = static_cast<uint16_t>(value >> 16);
}

// A TALVEX command from its record: the data words copied in, encoded, counted and sent.
template <int N, size_t K>
void send_datum_message(Vestor& v, WordRecord<N>& record, uint16_t number,
                        const std::array<uint16_t, K>& data) {
  // A data array of the wrong length for the record stops the build.
  static_assert(K == static_cast<size_t>(N));
  std::copy(data.begin(), data.end(), record.words.begin());
  // Only the number is passed on, so the record filled above must be the one in v.bin.records that
  // belongs to it.
  send_talvex_command(v, number);
}

bool korvane_datum_select(Vestor& v) {
  auto n = ask_int(v, "DATUM NUMBER (0-97) -> ", static_cast<int16_t>(v.config.datum));
  if (!n) return false;
  v.config.datum = static_cast<uint16_t>(*n);
  set_datum_shift(v, v.config.datum);
  return true;
}

void talvex_datum_select(Vestor& v) {
  auto n = ask_int(v, "DATUM NUMBER (0-188, 300-304) -> ", 0);
  if (!n) return;
  v.config.datum = static_cast<uint16_t>(*n);
  send_datum_message(v, v.bin.records.m1211, 1211, std::array<uint16_t, 2>{0, v.config.datum});
}

}  // namespace

// Packs a datum into the data words of message 1210, splitting each large value into a whole part
// and a scaled fraction. Digits finer than the scale are cut off, not rounded.
std::array<uint16_t, 14> user_datum_words(const UserDatum& d) {
  using W = Words1210;
  std::array<uint16_t, 14> w{};
  w[record_word(W::kNumber)] = d.number;
  const double axis_whole = std::trunc(d.semi_major_axis);
  put_long_words(w, record_word(W::kSemiMajorAxis), truncated_32(axis_whole));
  // The fraction counts tenths of a millimetre: an axis of 6378137.5 m gives 6378137 and 5000.
  w[record_word(W::kAxisFraction)] = truncated_16((d.semi_major_axis - axis_whole) * 10000.0);
  const double flat_whole = std::trunc(d.inverse_flattening);
  w[record_word(W::kInverseFlattening)] = truncated_16(flat_whole);
  // The fraction of the inverse flattening counts billionths and needs two words: 298.25 gives 298
  // and 250000000.
  put_long_words(w, record_word(W::kFlatteningFraction),
                 truncated_32((d.inverse_flattening - flat_whole) * 1e9));
  // Offsets are sent in whole centimetres and may be negative: -1.5 m is sent as -150.
  put_long_words(w, record_word(W::kDx), truncated_32(d.dx * 100.0));
  put_long_words(w, record_word(W::kDy), truncated_32(d.dy * 100.0));
  put_long_words(w, record_word(W::kDz), truncated_32(d.dz * 100.0));
  return w;
}

// The shift is computed once, for the position known at this moment. A position noted later does
// not alter it until this is called again.
void set_datum_shift(Vestor& v, unsigned n) {
  const DatumEntry& d = datum_entry(n);
  show_datum_name(v, n);
  GeodeticPosition at = v.position.received;
  if (!v.position.received_known)
    at = {v.config.reference_latitude * kDegreesToRadians,
          v.config.reference_longitude * kDegreesToRadians, v.config.reference_height};
  v.datum.shift = molodensky_shift(d, at);
}

void show_datum_name(Vestor& v, unsigned n) {
  show_prompt_message(v, std::string("DATUM SET TO ") + datum_entry(n).name);
}

DatumShift current_datum_shift(const Vestor& v) { return v.datum.shift; }

// A rejected position leaves the earlier one and its known flag untouched. The limits are a
// quarter turn of latitude and a full turn of longitude, in radians, with the limits themselves
// accepted.
void note_current_position(Vestor& v, const GeodeticPosition& p) {
  // A damaged message's position is not one to compute a shift at.
  if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude) || !std::isfinite(p.height) ||
      std::fabs(p.latitude) > 1.5707963267948966 || std::fabs(p.longitude) > 6.2831853071795862)
    return;
  v.position.received = p;
  v.position.received_known = true;
}

void report_settings_datum(Vestor& v) {
  // Zero means that no datum was rejected. The number is cleared after the notice is posted, so a
  // second call adds no second notice.
  if (v.datum.rejected_settings_datum == 0) return;
  char text[96];
  std::snprintf(text, sizeof text, "DATUM NUMBER %u OF %s IS NOT IN THE DATUM TABLE: WGS-84 USED",
                v.datum.rejected_settings_datum, kMainSettingsFile);
  post_startup_notice(v, text);
  v.datum.rejected_settings_datum = 0;
}

// True means that a datum was chosen and its shift set here. TALVEX binary returns false even
// after sending its selection, and TALVEX NMEA asks nothing.
bool datum_select_dialog(Vestor& v) {
  switch (v.shell.protocol) {
    case KorvaneBinary:
    case KorvaneNmea:
      return korvane_datum_select(v);
    case TalvexBinary:
      talvex_datum_select(v);
      return false;
    case TalvexNmea:
      return false;
  }
  return false;
}

// Each question can be cancelled, and message 1210 goes out only after all six have been answered.
void datum_define_dialog(Vestor& v) {
  UserDatum d{};
  auto number =
      ask_int(v, "USER DEFINED DATUM NUMBER (300-304) -> ", static_cast<int16_t>(v.config.datum));
  if (!number) return;
  v.config.datum = static_cast<uint16_t>(*number);
  d.number = v.config.datum;
  auto axis = ask_double(v, "SEMI-MAJOR AXIS (M) -> ", 6300000.0);
  if (!axis) return;
  auto flattening = ask_double(v, "INVERSE FLATTENING (280-320) -> ", 300.0);
  if (!flattening) return;
  auto dx = ask_double(v, "WGS-84 OFFSET DX (M) -> ", 0.0);
  if (!dx) return;
  auto dy = ask_double(v, "WGS-84 OFFSET DY (M) -> ", 0.0);
  if (!dy) return;
  auto dz = ask_double(v, "WGS-84 OFFSET DZ (M) -> ", 0.0);
  if (!dz) return;
  d.semi_major_axis = *axis;
  d.inverse_flattening = *flattening;
  d.dx = *dx;
  d.dy = *dy;
  d.dz = *dz;
  send_datum_message(v, v.bin.records.m1210, 1210, user_datum_words(d));
}
