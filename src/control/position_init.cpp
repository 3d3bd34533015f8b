/*
 * Turns one set of operator answers about position and velocity into the initialisation command of
 * each protocol. All three senders start with ask_position_velocity and leave without sending when
 * it gives nothing. The TALVEX sender then fills the shared 1200 record and its validity options,
 * the KORVANE sender begins a frame and writes radians and velocity components into it, and the
 * NMEA sender formats a sentence. Units are converted only in the senders, so PositionVelocity
 * stays in degrees, metres and m/s.
 */
#include "control/position_init.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "binproto/talvex_words.h"
#include "control/dialog_send.h"
#include "control/scaled_words.h"
#include "console/dialog.h"
#include "console/timing.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_initialisation.h"
#include "korvane/korvane_words.h"
#include "vestor.h"

namespace {

// π/180 × 1e8. The longitude limit of 180 degrees gives 314,159,265, so both angles fit a signed
// 32-bit value.
constexpr double k1e8RadiansPerDegree = 1745329.2519943295;
constexpr double kMilliradiansPerDegree = 17.453292519943297;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace

EastNorthUp velocity_components(const PositionVelocity& p) {
  // Course runs clockwise from north, so the sine gives east and the cosine north: 10 m/s on
  // course 90 is 10 east and practically 0 north.
  double c = p.course * kRadiansPerDegree;
  return {p.ground_speed * std::sin(c), p.ground_speed * std::cos(c), p.climb_rate};
}

std::optional<PositionVelocity> ask_position_velocity(Vestor& v) {
  PositionVelocity p;
  // Every answer finite, the latitude and longitude within their ranges: a receiver can take
  // no other (0 below: no range).
  struct Question {
    const char* prompt;
    double def;
    double* value;
    const char* name;
    double limit;
  };
  // Each row points at its field of p, and the row order is the order of asking.
  const Question questions[] = {
      {"LATITUDE (+N/-S DEG) -> ", v.config.reference_latitude, &p.latitude, "LATITUDE", 90.0},
      {"LONGITUDE (+E/-W DEG) -> ", v.config.reference_longitude, &p.longitude, "LONGITUDE",
       180.0},
      {"ALTITUDE (M) -> ", v.config.reference_height, &p.altitude, "ALTITUDE", 0.0},
      {"GROUND SPEED (M/S) -> ", 0.0, &p.ground_speed, "GROUND SPEED", 0.0},
      {"TRUE COURSE (0-360 DEG) -> ", 0.0, &p.course, "TRUE COURSE", 0.0},
      {"CLIMB RATE (M/S) -> ", 0.0, &p.climb_rate, "CLIMB RATE", 0.0},
  };
  for (const Question& q : questions) {
    auto answer = ask_double_within(v, q.prompt, q.def, q.name, q.limit);
    // Cancelling drops the earlier answers too, as they exist only in the local p; the reference
    // position in the configuration is not touched.
    if (!answer) return std::nullopt;
    *q.value = *answer;
  }
  show_prompt_message(v, "INITIALIZING RECEIVER POSITION AND VELOCITY");
  delay_seconds(v, 1.0f);
  clear_prompt_line(v);
  return p;
}

void talvex_position_init(Vestor& v) {
  auto p = ask_position_velocity(v);
  if (!p) return;
  auto& words = v.bin.records.m1200.words;
  // The time initialisation fills the same record, so its date and time words are cleared before
  // the position goes in.
  words = {};
  // Latitude and longitude (1e-8 rad), altitude (cm), ground speed (cm/s), course (mrad),
  // climb rate (cm/s).
  using W = Words1200;
  put_record_long(words, record_word(W::kLatitude),
                  truncated_int32(p->latitude * k1e8RadiansPerDegree));
  put_record_long(words, record_word(W::kLongitude),
                  truncated_int32(p->longitude * k1e8RadiansPerDegree));
  // -12.5 m becomes -1250 cm, stored as low word 0xFB1E and high word 0xFFFF.
  put_record_long(words, record_word(W::kAltitude), truncated_int32(p->altitude * 100.0));
  put_record_long(words, record_word(W::kGroundSpeed), truncated_int32(p->ground_speed * 100.0));
  words[record_word(W::kCourse)] = truncate_word(p->course * kMilliradiansPerDegree);
  // One 16-bit word in two's complement: -1.5 m/s is -150 cm/s, stored as 0xFF6A.
  words[record_word(W::kClimbRate)] = truncate_word(p->climb_rate * 100.0);
  // Clearing first leaves bit 2, the time's validity, at 0, so the zeroed time words are not
  // marked valid.
  v.bin.options.m1200 = {};
  for (int bit = 3; bit <= 7; ++bit) v.bin.options.m1200[static_cast<size_t>(bit)] = 1;
  send_dialog_command(v, 1200);
}

void korvane_position_init(Vestor& v) {
  auto p = ask_position_velocity(v);
  if (!p) return;
  EastNorthUp velocity = velocity_components(*p);
  // The frame is begun only after the questions, so a cancelled dialog leaves the output frame
  // alone; the fields follow, and the send comes last.
  begin_korvane_initialisation(v, kKorvanePositionControl);
  FrameSpan f = v.bin.out_frame;
  using W = Korvane201Words;
  put_korvane_float48(p->latitude * kRadiansPerDegree, f, W::kLatitude);
  put_korvane_float48(p->longitude * kRadiansPerDegree, f, W::kLongitude);
  put_korvane_float32(p->altitude, f, W::kAltitude);
  put_korvane_float32(velocity.east, f, W::kVelocityEast);
  put_korvane_float32(velocity.north, f, W::kVelocityNorth);
  put_korvane_float32(velocity.up, f, W::kVelocityUp);
  send_korvane_dialog_frame(v, kKorvaneInitialisation);
}

std::string nmea_position_fields(double latitude, double longitude) {
  double lat = std::fabs(latitude);
  double lon = std::fabs(longitude);
  // Whole degrees truncated; past the field widths the text only grows (the sentence is cut
  // to the send buffer when completed).
  int lat_degrees = static_cast<int>(std::fmin(lat, 1e6));
  // The cap keeps the conversion to int defined, which it is not for a double beyond the range of
  // int.
  int lon_degrees = static_cast<int>(std::fmin(lon, 1e6));
  char text[96];
  // The sign moves into the hemisphere letter: -33.5 gives 33 degrees and 30.000 minutes,
  // "3330.000,S". Zero counts as N or E.
  std::snprintf(text, sizeof text, "%02d%06.3f,%c,%03d%06.3f,%c", lat_degrees,
                (lat - lat_degrees) * 60.0, latitude < 0 ? 'S' : 'N', lon_degrees,
                (lon - lon_degrees) * 60.0, longitude < 0 ? 'W' : 'E');
  return text;
}

void nmea_position_init(Vestor& v) {
  auto p = ask_position_velocity(v);
  if (!p) return;
  char text[160];
  // The string behind c_str() is a temporary that lives until this statement ends, long enough for
  // snprintf to copy it.
  std::snprintf(text, sizeof text, "$PTQXINIT,V,,,%s,%f,%f,M,%f,T,,",
                nmea_position_fields(p->latitude, p->longitude).c_str(), p->altitude,
                p->ground_speed, p->course);
  send_init_sentence(v, text);
}
