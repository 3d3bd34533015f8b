#include "sim/nav_message_sim.h"

#include <cmath>
#include <numbers>

#include "binproto/talvex_words.h"
#include "binproto/word_access.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kPreamble = 0x8B;
constexpr uint32_t kWordGood = 0x40000000;  // status bits 31-30 = 01
constexpr double kRangeUnit = 1.7041228261405195e-7;  // metres per pseudo-range count
constexpr double kRateUnit = 8.520614130702597e-6;    // metres per second per count
constexpr uint16_t kUtcPageSvId = 56;
constexpr uint16_t kDummySvId = 57;

// A value in the message's units: times 2^-exponent (semicircles first for angles), rounded.
int64_t raw(double value, int exponent, bool semicircles = false) {
  if (semicircles) value /= kPi;
  return std::llround(std::ldexp(value, -exponent));
}

// Stores `value` at positions from-to of a word, position 0 its most significant data bit.
void put_field(std::array<uint32_t, 10>& words, int index, int from, int to, int64_t value) {
  const int width = to - from + 1;
  const uint32_t bits = static_cast<uint32_t>(value) & ((1u << width) - 1u);
  words[static_cast<size_t>(index)] |= bits << (23 - to);
}

// Puts the high 8 bits of a 32-bit field at positions 16-23 of one word and the low 24 bits in
// the next.
void put_split(std::array<uint32_t, 10>& w, int index, int64_t value) {
  put_field(w, index, 16, 23, value >> 24);
  put_field(w, index + 1, 0, 23, value);
}

double wrapped(double angle) { return std::remainder(angle, 2.0 * kPi); }

void ephemeris_words(std::array<uint32_t, 10>& w, const SimOrbit& o, int subframe) {
  if (subframe == 1) {
    put_field(w, 7, 0, 7, o.iod);
    put_field(w, 7, 8, 23, raw(o.toe, 4));  // clock reference time
    return;
  }
  if (subframe == 2) {
    put_field(w, 2, 0, 7, o.iod);
    put_field(w, 2, 8, 23, raw(o.crs, -5));
    put_field(w, 3, 0, 15, raw(o.delta_n, -43, true));
    put_split(w, 3, raw(o.m0, -31, true));
    put_field(w, 5, 0, 15, raw(o.cuc, -29));
    put_split(w, 5, raw(o.e, -33));
    put_field(w, 7, 0, 15, raw(o.cus, -29));
    put_split(w, 7, raw(o.sqrt_a, -19));
    put_field(w, 9, 0, 15, raw(o.toe, 4));
    return;
  }
  put_field(w, 2, 0, 15, raw(o.cic, -29));
  put_split(w, 2, raw(o.omega0, -31, true));
  put_field(w, 4, 0, 15, raw(o.cis, -29));
  put_split(w, 4, raw(o.i0, -31, true));
  put_field(w, 6, 0, 15, raw(o.crc, -5));
  put_split(w, 6, raw(o.omega, -31, true));
  put_field(w, 8, 0, 23, raw(o.omega_dot, -43, true));
  put_field(w, 9, 0, 7, o.iod);
  put_field(w, 9, 8, 21, raw(o.idot, -43, true));
}

void almanac_words(std::array<uint32_t, 10>& w, uint16_t sv_id) {
  const SimOrbit o = sim_orbit(sv_id);
  put_field(w, 2, 8, 23, raw(o.e, -21));
  put_field(w, 3, 0, 7, raw(o.toe, 12));
  put_field(w, 3, 8, 23, raw(o.i0 - 0.3 * kPi, -19, true));  // from 0.3 semicircles
  put_field(w, 4, 0, 15, raw(o.omega_dot, -38, true));
  put_field(w, 5, 0, 23, raw(o.sqrt_a, -11));
  put_field(w, 6, 0, 23, raw(o.omega0, -23, true));
  put_field(w, 7, 0, 23, raw(o.omega, -23, true));
  put_field(w, 8, 0, 23, raw(o.m0, -23, true));
  const int64_t af0 = raw(o.af0, -20);
  put_field(w, 9, 0, 7, af0 >> 3);
  put_field(w, 9, 8, 18, raw(o.af1, -38));
  put_field(w, 9, 19, 21, af0);
}

// The UTC parameters of page 18; the week numbers are those of the simulated days (8 bits).
void utc_words(std::array<uint32_t, 10>& w) {
  constexpr int64_t kWeek = 0xB2;
  const int64_t a0 = raw(-9.3e-10, -30);
  put_field(w, 5, 0, 23, raw(3.6e-15, -50));
  put_field(w, 6, 0, 23, a0 >> 8);
  put_field(w, 7, 0, 7, a0);
  put_field(w, 7, 8, 15, 147456 >> 12);
  put_field(w, 7, 16, 23, kWeek);
  put_field(w, 8, 0, 7, 18);
  put_field(w, 8, 8, 15, kWeek);
  put_field(w, 8, 16, 23, 7);
  put_field(w, 9, 0, 7, 18);
}

// The satellite whose almanac (or the UTC page) a page of subframe 4 or 5 carries.
uint16_t page_sv_id(int subframe, int frame) {
  if (subframe == 5) return frame < 24 ? static_cast<uint16_t>(frame + 1) : kDummySvId;
  if (frame == 0) return kUtcPageSvId;
  return frame <= 8 ? static_cast<uint16_t>(24 + frame) : kDummySvId;
}

}  // namespace

SimOrbit sim_orbit(uint16_t prn) {
  const double p = prn;
  SimOrbit o{};
  o.m0 = wrapped(0.37 * p * kPi - kPi * 0.5);
  o.delta_n = 4.2e-9 + 1.0e-11 * p;
  o.e = 0.001 + 0.0005 * p;
  o.sqrt_a = 5153.6 + 0.05 * p;
  o.omega0 = wrapped(0.19 * p * kPi);
  o.i0 = 0.94 + 0.002 * p;
  o.omega = wrapped(0.2 * p * kPi - 1.0);
  o.omega_dot = -8.1e-9 + 2.0e-12 * p;
  o.idot = 1.0e-10 - 1.0e-12 * p;
  o.cuc = -1.0e-6 + 2.0e-8 * p;
  o.cus = 6.0e-6 - 1.0e-8 * p;
  o.crc = 220.0 + p;
  o.crs = -50.0 + 0.5 * p;
  o.cic = 1.0e-7;
  o.cis = -4.0e-8;
  o.toe = 7200.0 * (1 + prn % 20);
  o.af0 = -1.0e-4 + 6.0e-6 * p;
  o.af1 = 1.1e-11;
  o.iod = static_cast<uint8_t>(7 * prn + 3);
  return o;
}

std::array<uint32_t, 10> sim_subframe(uint16_t prn, int subframe, int frame, uint32_t seconds) {
  std::array<uint32_t, 10> w{};
  w[0] = kPreamble << 16;
  // HOW: the time of week of the next subframe in 6-second counts (17 bits), subframe ID.
  w[1] = ((seconds / 6 + 1) & 0x1FFFF) << 7 | (static_cast<uint32_t>(subframe) << 2);
  if (subframe <= 3) {
    ephemeris_words(w, sim_orbit(prn), subframe);
    return w;
  }
  const uint16_t sv_id = page_sv_id(subframe, frame);
  put_field(w, 2, 0, 1, 1);  // data ID
  put_field(w, 2, 2, 7, sv_id);
  if (sv_id == kUtcPageSvId)
    utc_words(w);
  else if (sv_id <= 32)
    almanac_words(w, sv_id);
  return w;
}

std::vector<uint16_t> encode_sim_1102(const SimEpoch& e) {
  using W = Words1102;
  std::vector<uint16_t> words(5 + W::kDataWords, 0);
  FrameSpan f(words);
  put_long(e.time_tag, f, W::kTimeTag);
  put_word(e.sequence, f, W::kSequence);
  const uint32_t fiftieths = e.seconds_of_week * 50u;
  put_long(fiftieths & 0x1FFFFFFFu, f, W::kTimeLow);
  put_long(fiftieths >> 29, f, W::kTimeHigh);
  put_word(47000, f, W::kTemperatureCount);  // temperature count: 23 degrees
  // Two words a second: word w of the continuous stream of 50-word frames of 5 subframes.
  const uint32_t w = 2u * e.seconds_of_week;
  const int index = static_cast<int>(w % 10);
  const int subframe = static_cast<int>((w / 10) % 5) + 1;
  const int frame = static_cast<int>((w / 50) % 25);
  for (int c = 0; c < kSimChannels; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c)];
    const int b = W::channel(c);
    put_word(static_cast<uint16_t>(index), f, b + W::kSubframeIndex);
    put_word(ch.prn, f, b + W::kSatellite);
    if (ch.prn == 0 || (ch.status & kChannelValid) == 0) continue;
    put_word(ch.status, f, b + W::kCsw1);
    put_word(static_cast<uint16_t>(400 + 10 * ch.cn0), f, b + W::kPower);
    const double range = 2.0e7 + 2.5e5 * ch.prn + 700.0 * e.seconds_of_week;
    const auto counts = static_cast<uint64_t>(range / kRangeUnit);
    for (int k = 0; k < 3; ++k) {
      put_word(static_cast<uint16_t>(counts >> (16 * k)), f, b + W::kPseudoRange + k);
      put_word(static_cast<uint16_t>((counts + 12345) >> (16 * k)), f, b + W::kCarrierPhase + k);
    }
    put_long(static_cast<uint32_t>(static_cast<int32_t>(std::lround(700.0 / kRateUnit))), f,
             b + W::kRangeRate);
    const auto sf = sim_subframe(ch.prn, subframe, frame, e.seconds_of_week);
    put_long(sf[static_cast<size_t>(index)] | kWordGood, f, b + W::kSubframeWords);
    put_long(sf[static_cast<size_t>(index + 1)] | kWordGood, f, b + W::kSubframeWords + 2);
  }
  return {words.begin() + 5, words.end()};
}
