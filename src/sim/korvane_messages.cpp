/*
 * Turns one epoch of simulated receiver state into the data words of the KORVANE output messages.
 * The encoders share a zero-filled buffer addressed by frame word number, so a field they do not
 * set goes out as zero. The buffer has room for the five header words, which are cut off at the
 * end; the caller gets frame word 6 first and does the framing. Nothing is kept between calls, so
 * the same input gives the same words.
 */
#include "sim/korvane_messages.h"

#include <algorithm>
#include <cmath>

#include "korvane/korvane_fields.h"
#include "files/gnss_geometry.h"
#include "korvane/korvane_words.h"
#include "sim/nav_message_sim.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// A frame's words from word 1, so that fields are set by their frame word numbers.
struct Words {
  explicit Words(int data_words) : w(static_cast<size_t>(5 + data_words), 0) {}
  // Keeps the low 16 bits, so a negative value goes out in two's complement: -1 becomes 0xFFFF.
  Words& word(int n, long value) {
    put_word(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu), w, n);
    return *this;
  }
  Words& longword(int n, uint32_t value) {
    put_long(value, w, n);
    return *this;
  }
  Words& real32(int n, double x) {
    put_korvane_float32(x, w, n);
    return *this;
  }
  Words& real48(int n, double x) {
    put_korvane_float48(x, w, n);
    return *this;
  }
  // Index 5 is frame word 6, the first after the header.
  std::vector<uint16_t> data() const { return {w.begin() + 5, w.end()}; }
  std::vector<uint16_t> w;
};

// The UTC time of day and GPS time of week of the epoch, in seconds.
double utc_seconds(const SimEpoch& e) {
  return e.utc_hour * 3600.0 + e.utc_minute * 60.0 + e.utc_second;
}

// One step per 10 m of estimated horizontal error, from 1 to 9: 25 m gives 3, and 80 m or more
// gives 9. The upper limit keeps the figure within four bits of the status word.
int figure_of_merit(const SimEpoch& e) {
  return std::clamp(1 + static_cast<int>(e.ehpe_m / 10.0), 1, 9);
}

}  // namespace

std::vector<uint16_t> encode_korvane_navigation(const SimEpoch& e, bool cold, bool with_ranges) {
  using N = KorvaneNavigationWords;
  // Message 153 carries the same fields as 103 further along, so the shift is added to the shared
  // word numbers. The two clock fields that only 153 has are numbered for it directly and take no
  // shift.
  const int k = with_ranges ? N::kRangesShift : 0;
  Words m(with_ranges ? N::kDataWords153 : N::kDataWords103);
  m.real48(N::kTimeOfWeek + k, e.seconds_of_week + e.nanoseconds * 1e-9);
  m.word(N::kGpsWeek + k, e.week).word(N::kTimeValid + k, 1);
  m.real48(N::kUtcTime + k, utc_seconds(e));
  m.word(N::kDay + k, e.utc_day).word(N::kMonth + k, e.utc_month).word(N::kYear + k, e.utc_year);
  m.longword(N::kTimeTag + k, e.time_tag);

  uint16_t status = cold ? kKorvaneStatusCold : 0;
  // Without a fix the position, velocity and dilution words stay zero.
  if (e.have_fix) {
    const Ecef p = ecef_of({e.fix.latitude_deg, e.fix.longitude_deg, e.fix.height_m});
    m.real48(N::kEcef + k, p[0]).real48(N::kEcef + 3 + k, p[1]).real48(N::kEcef + 6 + k, p[2]);
    // The course is measured clockwise from north, so its sine gives the east part: a course of 90
    // degrees is all east.
    m.real32(N::kVelocityEast + k, e.fix.speed_mps * std::sin(e.fix.course_rad));
    m.real32(N::kVelocityNorth + k, e.fix.speed_mps * std::cos(e.fix.course_rad));
    m.real32(N::kVelocityUp + k, e.fix.climb_mps);
    m.real48(N::kLatitude + k, e.fix.latitude_deg * kRadiansPerDegree);
    m.real48(N::kLongitude + k, e.fix.longitude_deg * kRadiansPerDegree);
    m.real32(N::kHeight + k, e.fix.height_m);
    // Dilutions are sent in hundredths: 1.25 goes out as 125.
    const int d = N::kDilutions + k;  // HDOP, VDOP, PDOP, TDOP, GDOP
    m.word(d, std::lround(e.dops.hdop * 100)).word(d + 1, std::lround(e.dops.vdop * 100));
    m.word(d + 2, std::lround(e.dops.pdop * 100)).word(d + 3, std::lround(e.dops.tdop * 100));
    m.word(d + 4, std::lround(e.dops.gdop * 100));
    // This replaces the status built so far, so the cold bit goes out only while there is no fix.
    status = kKorvaneStatus3d | (e.type_flags == kTypeDifferential ? kKorvaneStatusDgps : 0);
    status |= static_cast<uint16_t>(figure_of_merit(e) << 8);
  }
  // The cap of 7 keeps the count in bits 4 to 6, clear of the cold bit above them. A plain fix
  // with eight satellites and a figure of merit of 1 gives 0x0178, and 0x8178 when differential.
  status |= static_cast<uint16_t>(std::min<int>(e.sats_used, 7) << 4);

  // The first five channels: satellite, tracking state, signal.
  for (int c = 1; c <= 5; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c - 1)];
    int state = (ch.status & kChannelUsed) ? 7 : (ch.status & kChannelValid) ? 4 : 0;
    // The satellite number takes the low six bits and the state starts at bit 9: satellite 12 in
    // use gives 0x0E0C.
    m.word(N::channel(c) + k, (ch.prn & 0x3F) | (state << 9));
    int b_low = (ch.status & kChannelUsed) ? 0 : 1;  // '*' marks a channel in the solution
    // In message 153 a valid channel repeats its state from bit 5: 0xF8 for a channel in the
    // solution, 0x99 for one merely valid.
    if (with_ranges && (ch.status & kChannelValid)) b_low |= (3 << 3) | (state << 5);
    // Message 153 has six bits for the signal, hence the cap at 63, and puts a coarse level from 0
    // to 3 in the top two bits: 30 gives level 2 and the byte 0x9E. Message 103 sends the plain
    // value.
    int b_high = with_ranges ? std::min<int>(ch.cn0, 63) | (std::min(ch.cn0 / 12, 3) << 6) : ch.cn0;
    m.word(N::channel(c) + k + 1, b_low | (b_high << 8));
  }
  // Tenths of a metre per second in nine bits of two's complement; the clamp keeps the sign bit
  // right. -1.2 m/s becomes -12, sent as 0x1F4.
  double drift = std::clamp(e.clock_drift_mps * 10.0, -255.0, 255.0);
  m.word(N::kClockDrift + k, std::lround(drift) & 0x1FF);
  m.word(N::kPowerMode + k, 1);
  m.word(N::kStatus + k, status);
  if (with_ranges)
    m.real32(N::kClockBias153, e.clock_bias_m).real32(N::kClockDrift153, e.clock_drift_mps);
  return m.data();
}

std::vector<uint16_t> encode_korvane_102(const SimEpoch& e) {
  using W = Korvane102Words;
  Words m(W::kDataWords);
  m.longword(W::kTimeTag, e.time_tag).word(W::kCount, e.visible_count);
  // The message has room for 12 satellites; unused records stay zero.
  for (int j = 0; j < std::min(e.visible_count, 12); ++j) {
    const SimVisible& s = e.visible[static_cast<size_t>(j)];
    m.word(W::satellite(j) + W::kPrn, s.prn);
    m.real32(W::satellite(j) + W::kElevation, s.elevation_deg * kRadiansPerDegree);
    m.real32(W::satellite(j) + W::kAzimuth, s.azimuth_deg * kRadiansPerDegree);
  }
  return m.data();
}

std::vector<uint16_t> encode_korvane_106(const SimEpoch& e) {
  using W = Korvane106Words;
  Words m(W::kDataWords);
  m.word(W::kStatus, 0x0000).word(W::kStation, e.station_id);
  // The sequence number takes the top three bits. Below it is the time within the hour in steps of
  // 0.6 s, 6000 to the hour: second 3603 gives 6005, which wraps to 5, and with sequence 3 the
  // word is 0x6005.
  m.word(W::kSequence,
         (static_cast<uint32_t>(e.sequence & 7) << 13) | ((e.seconds_of_week * 5 / 3) % 6000));
  m.word(W::kHealth, 0);
  // Errors go out in millimetres; the cap of 65 m keeps them at 65000, within 16 bits.
  m.word(W::kHorizontalError, std::lround(std::min(e.ehpe_m, 65.0) * 1000));
  m.word(W::kVerticalError, std::lround(std::min(e.evpe_m, 65.0) * 1000));
  for (int j = 0; j < 5; ++j) {
    const SimChannel& ch = e.channels[static_cast<size_t>(j)];
    m.word(W::channel(j), (ch.status & kChannelCorrected) ? 0x01C0 : 0);
  }
  m.word(W::kStatus2, 0x0400);
  return m.data();
}

std::vector<uint16_t> encode_korvane_107(const SimEpoch& e, const SimPowerSettings& p) {
  using W = Korvane107Words;
  Words m(W::kDataWords);
  m.longword(W::kTimeTag, e.time_tag).word(W::kFullPower, p.full_power ? 1 : 0);
  m.word(W::kRate, p.update_rate_s).word(W::kAcquisitionTimeout, p.acquisition_timeout_s);
  m.word(W::kLowPowerTimeout, p.low_power_timeout_s);
  return m.data();
}

std::vector<uint16_t> encode_korvane_111(const SimEpoch& e) {
  using W = Korvane111Words;
  Words m(W::kDataWords);
  m.word(W::kFlags, e.type_flags == kTypeDifferential ? 0x0700 : 0x0300);
  m.longword(W::kTimeTag, e.time_tag);
  int group = 0;
  for (int c = 0; c < kSimChannels && group < 5; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c)];
    if (!(ch.status & kChannelValid)) continue;
    // The group number advances only for valid channels, so the groups are filled without gaps.
    // The channel index in the status word tells them apart: with channels 0 and 2 valid, the
    // second group carries 2 << 9.
    int g = W::group(group++);
    m.word(g + W::kGroupStatus, (c << 9) | (ch.status & 0x7F));
    m.real48(g + W::kPseudoRange, ch.pseudo_range_m);
    m.real32(g + W::kRangeRate, ch.range_rate_mps);
  }
  return m.data();
}

std::vector<uint16_t> encode_korvane_117() {
  using W = Korvane117Words;
  return Words(W::kDataWords)
      .word(W::kValid, 1)
      .word(W::kRateCode, 5)
      .word(W::kParityCode, 2)
      .word(W::kStopBits, 1)
      .word(W::kDataBits, 8)
      .data();
}

std::vector<uint16_t> encode_korvane_101() {
  using W = Korvane101Words;
  Words m(W::kDataWords);
  m.word(W::kRom, 0xFFFF).word(W::kRam, 0xFFFF).word(W::kEeprom, 0xFFFF);
  // 'M': DGPS, power management.
  m.word(W::kIdentification, 'S' | ('I' << 8)).word(W::kOptions, 'M' | ('7' << 8));
  m.real32(W::kVersion, 4.9);
  return m.data();
}

// Apart from the time tag and the satellite, the data words are zero.
std::vector<uint16_t> encode_korvane_112(const SimEpoch& e, uint16_t prn) {
  using W = Korvane112Words;
  return Words(W::kDataWords).longword(W::kTimeTag, e.time_tag).word(W::kSatellite, prn).data();
}

std::vector<uint16_t> encode_korvane_113() { return Words(Korvane113Words::kDataWords).data(); }

std::vector<uint16_t> encode_korvane_105(uint16_t records) {
  return Words(Korvane105Words::kDataWords).word(Korvane105Words::kRecords, records).data();
}

std::vector<uint16_t> encode_korvane_104(const SimEpoch& e, uint16_t prn) {
  using W = Korvane104Words;
  Words m(W::kDataWords);
  m.word(W::kValid, 1).longword(W::kTimeTag, e.time_tag).word(W::kSatellite, prn);
  m.word(W::kReferenceWeek, e.week);
  // The satellite's almanac as its navigation message carries it: the eight data words of
  // its page (subframe 5 for satellites 1-24, subframe 4 for 25 on), low half first.
  const double gps = e.week * 604800.0 + e.seconds_of_week;
  const bool early = prn <= 24;
  // Satellite 5 is asked for as index 4 of subframe 5, satellite 28 as index 4 of subframe 4.
  const auto page = sim_subframe(prn, early ? 5 : 4, early ? prn - 1 : prn - 24, gps);
  for (int k = 0; k < 8; ++k) {
    // The first two words of a subframe are the telemetry and handover words, not almanac data, so
    // the copy starts at the third.
    const uint32_t word = page[static_cast<size_t>(k + 2)];
    m.word(W::kReferenceWeek + 1 + 2 * k, static_cast<uint16_t>(word & 0xFFFF));
    m.word(W::kReferenceWeek + 2 + 2 * k, static_cast<uint16_t>(word >> 16));
  }
  return m.data();
}
