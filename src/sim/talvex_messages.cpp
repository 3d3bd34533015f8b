/*
 * Turns one epoch of simulated receiver state into the data words of each output message. Each
 * encoder sizes a zero-filled Draft for its message, writes the common header, places scaled
 * fields by frame word number and returns the words after the frame header. No state is kept
 * between calls, so the result depends on the arguments alone. Data flows the other way in
 * set_ports, which takes port settings out of an incoming message for encode_sim_1130 to report.
 */
#include "sim/talvex_messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "binproto/nav_records.h"
#include "binproto/talvex_words.h"
#include "binproto/word_access.h"

namespace {

// A message under construction, addressed by frame word numbers: word 6 is the first data
// word, so the array holds frame words 1 ... 5+N and the data are its tail.
struct Draft {
  // Frame word 1 sits at index 0 and word 6 at index 5, hence the five extra words that data()
  // cuts off again. The zero fill matters: encoders leave words unwritten where zero is the wanted
  // value.
  explicit Draft(int data_words) : words(static_cast<size_t>(5 + data_words), 0) {}
  std::vector<uint16_t> words;
  FrameSpan frame() { return FrameSpan(words); }
  std::vector<uint16_t> data() const { return {words.begin() + 5, words.end()}; }
};

// Rounds to nearest and keeps the low 16 bits without clamping, so the scaled value must lie in 0
// to 65535.
uint16_t u16(double v) { return static_cast<uint16_t>(static_cast<int64_t>(std::lround(v))); }
// Negative values come out in two's complement, which is how signed fields such as longitude and
// clock bias use it: -350 becomes 0xFFFFFEA2.
uint32_t u32(double v) {
  return static_cast<uint32_t>(static_cast<int64_t>(std::llround(v)) & 0xFFFFFFFFll);
}
// Saturates where u16 and u32 wrap, so a climb of 400 m/s, scaled to 40000, goes out as 32767 and
// not as a negative rate.
uint16_t s16(double v) {
  long r = std::lround(v);
  if (r > 32767) r = 32767;
  if (r < -32768) r = -32768;
  return static_cast<uint16_t>(static_cast<int16_t>(r));
}

void put_header(Draft& d, const SimEpoch& e) {
  put_long(e.time_tag, d.frame(), OutputWords::kTimeTag);
  put_word(e.sequence, d.frame(), OutputWords::kSequence);
}

// The GPS week, seconds and nanoseconds, in this order from the week's word (1000 and 1002).
void put_gps_time(Draft& d, const SimEpoch& e, int week_word) {
  // The SolutionTimeWords offsets count from the week's word, so one helper serves both messages
  // although the block starts at a different place in each.
  put_word(e.week, d.frame(), week_word + SolutionTimeWords::kGpsWeek);
  put_long(e.seconds_of_week, d.frame(), week_word + SolutionTimeWords::kGpsSeconds);
  put_long(e.nanoseconds, d.frame(), week_word + SolutionTimeWords::kGpsNanoseconds);
}

constexpr double kDeg = std::numbers::pi / 180.0;

// Angles in 10^-4 rad as signed 16-bit words: azimuths past 180 degrees go out negative.
uint16_t angle_1e4(double degrees) {
  // The turn has to come off before scaling: 270 degrees is 4.7124 rad, folded to -1.5708 and sent
  // as -15708. Unfolded it would be 47124, which s16 would clamp to 32767.
  double rad = degrees * kDeg;
  if (rad > std::numbers::pi) rad -= 2.0 * std::numbers::pi;
  return s16(rad * 1e4);
}

void put_text(Draft& d, int first_word, const char* text) {
  // Up to 20 characters, the rest zero: the words need no terminator.
  char field[20] = {};
  std::memcpy(field, text, ::strnlen(text, sizeof field));
  // Two characters share a word, the first in the low byte: "12" becomes 0x3231. All ten words are
  // written, so a short text is padded and a text past 20 characters is cut.
  for (int i = 0; i < 10; ++i) {
    auto lo = static_cast<uint8_t>(field[2 * i]);
    auto hi = static_cast<uint8_t>(field[2 * i + 1]);
    put_word(static_cast<uint16_t>(lo | (hi << 8)), d.frame(), first_word + i);
  }
}

}  // namespace

std::vector<uint16_t> encode_sim_1000(const SimEpoch& e) {
  using W = Words1000;
  Draft d(W::kDataWords);
  put_header(d, e);
  put_word(e.sequence, d.frame(), W::kMeasurementSequence);
  put_word(e.invalid_flags, d.frame(), W::kInvalidBits);
  put_word(e.type_flags, d.frame(), W::kTypeBits);
  put_word(e.sats_used, d.frame(), W::kSatellitesUsed);
  put_word(0, d.frame(), W::kPolar);
  using T = SolutionTimeWords;
  const int week = W::kGpsTime;
  put_gps_time(d, e, week);
  put_word(static_cast<uint16_t>(e.utc_day), d.frame(), week + T::kUtcDay);
  put_word(static_cast<uint16_t>(e.utc_month), d.frame(), week + T::kUtcMonth);
  put_word(static_cast<uint16_t>(e.utc_year), d.frame(), week + T::kUtcYear);
  put_word(static_cast<uint16_t>(e.utc_hour), d.frame(), week + T::kUtcHours);
  put_word(static_cast<uint16_t>(e.utc_minute), d.frame(), week + T::kUtcMinutes);
  put_word(static_cast<uint16_t>(e.utc_second), d.frame(), week + T::kUtcSeconds);
  // Without a fix these words keep the zeros of the fresh Draft. The time, the flags and the error
  // estimates go out either way.
  if (e.have_fix) {
    // Angles are sent in units of 10^-8 rad: 45 degrees is 0.78539816 rad and goes out as
    // 78539816. Even 180 degrees, 314159265, fits a signed 32-bit word pair.
    put_long(u32(e.fix.latitude_deg * kDeg * 1e8), d.frame(), W::kLatitude);
    put_long(u32(e.fix.longitude_deg * kDeg * 1e8), d.frame(), W::kLongitude);
    put_long(u32(e.fix.height_m * 100.0), d.frame(), W::kHeight);
    put_word(s16(e.geoid_separation_m * 100.0), d.frame(), W::kGeoidalSeparation);
    put_long(u32(e.fix.speed_mps * 100.0), d.frame(), W::kGroundSpeed);
    put_word(u16(e.fix.course_rad * 1000.0), d.frame(), W::kTrueCourse);
    put_word(s16(e.magnetic_variation_rad * 1e4), d.frame(), W::kMagneticVariation);
    put_word(s16(e.fix.climb_mps * 100.0), d.frame(), W::kClimbRate);
  }
  put_word(0, d.frame(), W::kDatum);  // WGS 84
  using E = ErrorEstimateWords;
  const int errors = W::kErrors;
  // Lengths go out in centimetres and speeds in centimetres per second. Clock bias and drift may
  // be negative and rely on the two's complement of u32.
  put_long(u32(e.ehpe_m * 100.0), d.frame(), errors + E::kEhpe);
  put_long(u32(e.evpe_m * 100.0), d.frame(), errors + E::kEvpe);
  put_long(u32(e.ete_m * 100.0), d.frame(), errors + E::kEte);
  put_word(u16(e.ehve_mps * 100.0), d.frame(), errors + E::kEhve);
  put_long(u32(e.clock_bias_m * 100.0), d.frame(), errors + E::kClockBias);
  put_long(u32(e.clock_bias_sigma_m * 100.0), d.frame(), errors + E::kClockBiasSigma);
  put_long(u32(e.clock_drift_mps * 100.0), d.frame(), errors + E::kClockDrift);
  put_long(u32(e.clock_drift_sigma_mps * 100.0), d.frame(), errors + E::kClockDriftSigma);
  return d.data();
}

std::vector<uint16_t> encode_sim_1002(const SimEpoch& e) {
  using W = Words1002;
  Draft d(W::kDataWords);
  put_header(d, e);
  put_word(e.sequence, d.frame(), W::kMeasurementSequence);
  put_gps_time(d, e, W::kGpsWeek);
  // All twelve channels are written, idle ones too, so a channel's place in the message is its
  // index in the epoch.
  for (int c = 0; c < kSimChannels; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c)];
    put_word(ch.status, d.frame(), W::channel(c) + W::kStatus);
    put_word(ch.prn, d.frame(), W::channel(c) + W::kSatellite);
    put_word(ch.cn0, d.frame(), W::channel(c) + W::kCarrierToNoise);
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1003(const SimEpoch& e) {
  using W = Words1003;
  Draft d(W::kDataWords);
  put_header(d, e);
  // Dilutions are sent in hundredths: 2.35 goes out as 235.
  put_word(u16(e.dops.gdop * 100.0), d.frame(), W::kGdop);
  put_word(u16(e.dops.pdop * 100.0), d.frame(), W::kPdop);
  put_word(u16(e.dops.hdop * 100.0), d.frame(), W::kHdop);
  put_word(u16(e.dops.vdop * 100.0), d.frame(), W::kVdop);
  put_word(u16(e.dops.tdop * 100.0), d.frame(), W::kTdop);
  put_word(static_cast<uint16_t>(e.visible_count), d.frame(), W::kVisibleCount);
  // The second bound keeps the index inside the visible array, which holds kSimChannels entries.
  // Slots past the visible count stay zero.
  for (int k = 0; k < e.visible_count && k < kSimChannels; ++k) {
    const SimVisible& s = e.visible[static_cast<size_t>(k)];
    put_word(s.prn, d.frame(), W::satellite(k) + W::kSatellite);
    put_word(angle_1e4(s.azimuth_deg), d.frame(), W::satellite(k) + W::kAzimuth);
    put_word(angle_1e4(s.elevation_deg), d.frame(), W::satellite(k) + W::kElevation);
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1005(const SimEpoch& e) {
  using W = Words1005;
  Draft d(W::kDataWords);
  put_header(d, e);
  put_word(0x0001, d.frame(), W::kStatus);  // healthy, enabled
  put_word(e.station_id, d.frame(), W::kStationId);
  put_word(e.correction_age, d.frame(), W::kCorrectionAge);
  int n = 0;
  for (const SimChannel& ch : e.channels) {
    // Entries are packed without gaps, so n counts corrected channels and is not the channel's
    // index: with only channels 0 and 3 corrected, they fill entries 0 and 1.
    if (!(ch.status & kChannelCorrected) || n == kSimChannels) continue;
    // Satellite number in bits 0-5; E, C and U (bits 6, 7, 8) for a corrected satellite in use.
    uint16_t entry = static_cast<uint16_t>((ch.prn & 0x3F) | 0x01C0);
    // For PRN 5 the entry is 0x0005 | 0x01C0 = 0x01C5.
    put_word(entry, d.frame(), W::entry(n));
    ++n;
  }
  // The count can be written only after the loop, once the corrected channels are known.
  put_word(static_cast<uint16_t>(n), d.frame(), W::kEntryCount);
  return d.data();
}

std::vector<uint16_t> encode_sim_1011(const SimEpoch& e) {
  Draft d(Words1011::kDataWords);
  put_header(d, e);
  // The channel count is sent as text and is not derived from kSimChannels, so a change of that
  // constant needs this literal changed too.
  put_text(d, Words1011::kChannels, "12");
  put_text(d, Words1011::kSoftwareVersion, "SIM 1.00");
  put_text(d, Words1011::kSoftwareDate, "2024-03-01");
  put_text(d, Words1011::kSoftwareOptions, "DGPS");
  return d.data();
}

std::vector<uint16_t> encode_sim_1012(const SimEpoch& e, const SimUserSettings& s) {
  using W = Words1012;
  Draft d(W::kDataWords);
  put_header(d, e);
  // SimUserSettings already holds wire units (seconds, milliradians, centimetres), so the values
  // go out without scaling.
  put_word(s.enable_bits, d.frame(), W::kEnableBits);
  put_word(s.cold_start_timeout_s, d.frame(), W::kColdStartTimeout);
  put_word(s.dgps_timeout_s, d.frame(), W::kDgpsTimeout);
  put_word(s.elevation_mask_mrad, d.frame(), W::kElevationMask);
  put_long(s.selected_satellites, d.frame(), W::kSelectionLow);
  put_word(s.validity_flags, d.frame(), W::kValidityBits);
  put_word(s.minimum_satellites, d.frame(), W::kValidityMinSatellites);
  put_long(s.max_ehpe_cm, d.frame(), W::kMaxEhpe);
  put_long(s.max_evpe_cm, d.frame(), W::kMaxEvpe);
  put_word(s.platform, d.frame(), W::kPlatform);
  return d.data();
}

// The port 1 count is made up from the time since the start. The division comes first and drops
// the part second: a time tag of 2500 ms gives 2 * 960 = 1920. The count wraps at 16 bits, so 69 s
// gives 66240 - 65536 = 704.
std::vector<uint16_t> encode_sim_1100(const SimEpoch& e) {
  using W = Words1100;
  Draft d(W::kDataWords);
  put_header(d, e);
  // No failures; the bytes received on each port; the version x 100.
  put_word(static_cast<uint16_t>(e.time_tag / 1000 * 960), d.frame(), W::kPort1Received);
  put_word(0, d.frame(), W::kPort2Received);
  put_word(100, d.frame(), W::kSoftwareVersion);
  return d.data();
}

std::vector<uint16_t> encode_sim_1108(const SimEpoch& e) {
  Draft d(Words1108::kDataWords);
  put_header(d, e);
  // Seconds since UTC midnight: 12:34:56 gives 43200 + 2040 + 56 = 45296. They are sent before the
  // first fix as well, with the status word telling the two cases apart.
  uint32_t seconds = static_cast<uint32_t>(e.utc_hour * 3600 + e.utc_minute * 60 + e.utc_second);
  put_long(seconds, d.frame(), Words1108::kUtcSeconds);
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), Words1108::kStatus);  // valid once navigating
  return d.data();
}

std::vector<uint16_t> encode_sim_1117(const SimEpoch& e, uint16_t percent) {
  Draft d(Words1117::kDataWords);
  put_header(d, e);
  put_word(percent, d.frame(), Words1117::kPercent);
  return d.data();
}

void set_ports(SimPorts& ports, const std::vector<uint16_t>& data_1330) {
  // Fourteen data words are frame words 6 to 19, the last of them the auxiliary port's sixth word.
  // A shorter message changes neither port.
  if (data_1330.size() < 14) return;
  auto copy = [&](SimPortWords& port, int p) {
    const auto first = static_cast<std::ptrdiff_t>(record_word(Words1330::port(p)));
    std::copy_n(data_1330.begin() + first, port.size(), port.begin());
  };
  const uint16_t valid = data_1330[record_word(Words1330::kOptions)];
  // Each bit admits its own port: 0x0002 replaces the auxiliary settings and leaves the host's as
  // they were.
  if (valid & 0x0001) copy(ports.host, 0);
  if (valid & 0x0002) copy(ports.aux, 1);
}

std::vector<uint16_t> encode_sim_1130(const SimEpoch& e, const SimPorts& ports) {
  using W = Words1130;
  Draft d(W::kDataWords);
  put_header(d, e);
  // The six words of a port go out in the order set_ports stored them, so a query after message
  // 1330 reads back the same values.
  for (size_t k = 0; k < 6; ++k) {
    put_word(ports.host[k], d.frame(), W::port(0) + static_cast<int>(k));
    put_word(ports.aux[k], d.frame(), W::port(1) + static_cast<int>(k));
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1135(const SimEpoch& e, uint8_t identifier, uint8_t satellite) {
  Draft d(Words1135::kDataWords);
  put_header(d, e);
  // The identifier takes the low byte and the satellite the high one: identifier 0x33 with
  // satellite 5 gives 0x0533.
  put_word(static_cast<uint16_t>(identifier | (satellite << 8)), d.frame(), Words1135::kIdentifier);
  return d.data();
}

std::vector<uint16_t> encode_sim_1136(const SimEpoch& e) {
  using W = Words1136;
  Draft d(W::kDataWords);
  put_header(d, e);
  put_long(0x00000000, d.frame(), W::kAlmanacFailures);
  put_long(0x00000000, d.frame(), W::kFailures);
  put_long(0xFFFFFFFF, d.frame(), W::kAlmanacStatus);  // almanac of every satellite stored
  put_long(0x0000003F, d.frame(), W::kStatus);
  return d.data();
}

std::vector<uint16_t> encode_sim_1170(const SimEpoch& e) {
  Draft d(Words1170::kDataWords);
  put_header(d, e);
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), Words1170::kStatus);  // R while navigating
  put_word(0, d.frame(), Words1170::kHeadingRate);  // heading rate and steering: straight on
  put_word(0, d.frame(), Words1170::kSteering);
  return d.data();
}

std::vector<uint16_t> encode_sim_1171(const SimEpoch& e) {
  Draft d(Words1171::kDataWords);
  put_header(d, e);
  // At 25 m/s the speed word is 2500 and the travel word 250, ten counts to the metre over one
  // second. Neither depends on have_fix, which sets the status word alone.
  put_word(s16(e.fix.speed_mps * 100.0), d.frame(), Words1171::kSpeed);
  // Odometer counts in the last second.
  put_word(u16(e.fix.speed_mps * 10.0), d.frame(), Words1171::kTravel);
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), Words1171::kStatus);
  return d.data();
}

std::vector<uint16_t> encode_sim_1190(const SimEpoch& e) {
  using W = Words1190;
  Draft d(W::kDataWords);
  put_header(d, e);
  // The body is the same on every call; only the time tag and the sequence number in the header
  // change.
  put_word(5, d.frame(), W::kClassIndex);  // user error
  put_word(0, d.frame(), W::kErrorNumber);
  put_word(0, d.frame(), W::kCenv);
  put_word(0, d.frame(), W::kPc);
  return d.data();
}
