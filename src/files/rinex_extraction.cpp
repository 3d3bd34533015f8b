/*
 * Turns receiver frames into the two RINEX files. open_rinex_navigation must run first, as it
 * clears the shared RinexState; rinex_note_frame then remembers the week, position and version
 * texts, while rinex_take_1102 feeds the subframe collector and appends an epoch to the
 * observation file. The header goes out just ahead of the first epoch with what was remembered by
 * then, so later 1000 and 1011 messages no longer change it. Ephemerides gather in memory and
 * reach the navigation file in close_rinex_navigation.
 */
#include "files/rinex_extraction.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "binproto/nav_decode.h"
#include "binproto/nav_records.h"
#include "binproto/status_decode.h"
#include "binproto/talvex_words.h"
#include "files/gnss_geometry.h"
#include "files/gps_ephemeris.h"
#include "files/nav_subframes.h"
#include "files/rinex_text.h"
#include "host/shared_file.h"
#include "vestor.h"

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr const char* kProgram = "VESTOR";

// The words come least significant first, so {1, 2, 0} gives 131073. A double holds every 48-bit
// integer exactly, so nothing is rounded here.
double unsigned_48(const uint16_t (&w)[3]) {
  return static_cast<double>(w[0]) + 65536.0 * w[1] + 65536.0 * 65536.0 * w[2];
}

std::string creation_date() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[24];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S UTC", &utc);
  return text;
}

std::string trimmed(const char* text, size_t size) {
  // strnlen bounds the scan, because a text that fills its field has no terminator.
  std::string s(text, ::strnlen(text, size));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A satellite's earlier issue can come round again after a different one; the search keeps the
// first copy so the navigation file gets no repeated record.
void keep_ephemeris(RinexState& r, const GpsEphemeris& e) {
  for (const GpsEphemeris& k : r.ephemerides)
    if (k.prn == e.prn && k.iode == e.iode && k.toe == e.toe) return;
  r.ephemerides.push_back(e);
}

void write_header(Vestor& v, std::FILE* f, const GpsCalendar& first) {
  RinexState& r = v.rinex;
  RinexObsHeader h;
  h.program = kProgram;
  h.date = creation_date();
  h.receiver_type = r.receiver_type.empty() ? "TALVEX" : "TALVEX " + r.receiver_type;
  h.receiver_version = r.receiver_version;
  if (r.have_position) {
    constexpr double kDeg = 57.29577951308232;
    // The state holds radians and ecef_of is given degrees. Without a position the header's
    // coordinates stay zero.
    h.approx_xyz = ecef_of({r.latitude_rad * kDeg, r.longitude_rad * kDeg, r.height_m});
  }
  h.first = first;
  std::fputs(rinex_obs_header(h).c_str(), f);
  r.header_written = true;
}

}  // namespace

bool open_rinex_navigation(Vestor& v) {
  // The reset forgets nav_file without closing it, so an earlier collection must have been closed
  // by then.
  v.rinex = RinexState{};
  v.rinex.nav_file = open_shared(v.host.work_dir, kRinexNavigationFile, ShareMode::WriteDenyWrite);
  return v.rinex.nav_file != nullptr;
}

void rinex_note_frame(Vestor& v, uint16_t number, FrameView frame) {
  RinexState& r = v.rinex;
  if (number == 1000) {
    uint16_t week = 0;
    int32_t latitude = 0, longitude = 0, height = 0;
    get_word(week, frame, Words1000::kGpsTime + SolutionTimeWords::kGpsWeek);
    get_long(latitude, frame, Words1000::kLatitude);
    get_long(longitude, frame, Words1000::kLongitude);
    get_long(height, frame, Words1000::kHeight);
    r.week = week;
    // Both angles zero counts as no position, and the last one stays; the week is taken either
    // way.
    if (latitude != 0 || longitude != 0) {
      r.have_position = true;
      r.latitude_rad = latitude * 1e-8;
      r.longitude_rad = longitude * 1e-8;
      r.height_m = height * 0.01;
    }
  } else if (number == 1011) {
    Record1011 rec{};
    decode_message_1011(frame, rec);
    r.receiver_type = trimmed(rec.channels, sizeof rec.channels);
    if (!r.receiver_type.empty()) r.receiver_type += " CHANNELS";
    r.receiver_version = trimmed(rec.software_version, sizeof rec.software_version);
  }
}

void rinex_take_1102(Vestor& v, FrameView frame) {
  RinexState& r = v.rinex;
  // Done ahead of the early returns below, so ephemerides are gathered even from messages that
  // give no epoch.
  const SubframeNews news = collect_subframes(r.subframes, decode_subframe_words(frame));
  for (const auto& e : news.ephemerides)
    if (e) keep_ephemeris(r, *e);
  if (news.iono_utc) r.iono_utc = news.iono_utc;

  Record1102 rec{};
  decode_message_1102(frame, rec);
  double tow = rec.time_low * 0.02 + rec.time_high * 10737418.24;
  if (tow < 0) tow += kSecondsPerWeek;
  if (tow > kSecondsPerWeek) tow -= kSecondsPerWeek;
  // The week: the receiver's last 1000, else that of the newest ephemeris.
  int week = r.week;
  if (week < 0 && !r.ephemerides.empty()) week = r.ephemerides.back().week10;
  if (week < 0) return;  // no date for the epoch yet

  std::vector<RinexObservation> obs;
  std::array<bool, 33> tracked{};
  for (const Record1102::Channel& ch : rec.channels) {
    if (ch.power <= Words1102::kWeakPower || ch.satellite < 1 || ch.satellite > 32 ||
        ch.range_rate == 0)
      continue;
    const double pr = unsigned_48(ch.pseudo_range) * Words1102::kRangeUnit;
    // A satellite on two channels is written once, from the first channel that passes these tests.
    if (pr <= 0.0 || tracked[static_cast<size_t>(ch.satellite)]) continue;
    RinexObservation o;
    o.prn = static_cast<uint16_t>(ch.satellite);
    o.pseudo_range_m = pr;
    o.carrier_cycles = unsigned_48(ch.carrier_phase) * Words1102::kRangeUnit / kL1Wavelength;
    // Doppler has the opposite sign to the range rate: a satellite drawing nearer gives a positive
    // value.
    o.doppler_hz = -ch.range_rate * Words1102::kRateUnit / kL1Wavelength;
    // Power is in tenths with an offset of 400, so 850 becomes 45.0 dB-Hz.
    o.cn0_dbhz = (ch.power - 400) / 10.0;
    // Compared with the last epoch written, so a satellite is flagged when it first appears and
    // again when it returns after missing a written epoch.
    o.lost_lock = !r.tracked[static_cast<size_t>(ch.satellite)];
    tracked[static_cast<size_t>(ch.satellite)] = true;
    obs.push_back(o);
  }
  if (obs.empty()) return;  // an epoch without a tracking channel is not written
  std::FILE* f = v.shell.extraction_file;
  const GpsCalendar t = gps_calendar(full_gps_week(week), tow);
  if (!r.header_written) write_header(v, f, t);
  const std::string text = rinex_epoch(t, obs);
  std::fwrite(text.data(), 1, text.size(), f);
  r.tracked = tracked;
  ++r.epochs;
}

uint32_t close_rinex_navigation(Vestor& v) {
  RinexState& r = v.rinex;
  // With no file open, or after an earlier close, only the count is returned.
  if (r.nav_file == nullptr) return r.epochs;
  const GpsIonoUtc* u = r.iono_utc ? &*r.iono_utc : nullptr;
  std::fputs(rinex_nav_header(kProgram, "", creation_date(), u).c_str(), r.nav_file);
  const int reference = r.week >= 0 ? full_gps_week(r.week) : -1;
  for (const GpsEphemeris& e : r.ephemerides) {
    // The ephemeris's 10-bit week, made whole near the receiver's week; toe may fall in the
    // week after the one the subframe was sent in.
    int week = full_gps_week(e.week10);
    // Picks the week from 512 before to 511 after the reference with the same low ten bits. With
    // reference 2300 and week10 251 the remainder is -1, 1535 % 1024 is 511, and less 512 that is
    // -1: week 2299. Adding 1536 keeps the second operand positive, since % takes the dividend's
    // sign.
    if (reference >= 0) week = reference + ((e.week10 - reference) % 1024 + 1536) % 1024 - 512;
    // A toe of 0 sent at second 604794 differs by -604794, below minus half a week, so it belongs
    // to the next week.
    if (e.toe - e.transmitted < -kSecondsPerWeek / 2) ++week;
    std::fputs(rinex_nav_record(e, week).c_str(), r.nav_file);
  }
  std::fclose(r.nav_file);
  r.nav_file = nullptr;
  return r.epochs;
}
