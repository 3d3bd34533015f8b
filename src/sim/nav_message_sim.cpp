/*
 * Builds the GPS navigation message of the simulated satellites and packs two words of it per
 * channel into message 1102. encode_sim_1102 derives the place in the message from the second of
 * the week, asks sim_subframe for the whole subframe and picks the two words due. sim_subframe
 * fills the first two words itself and leaves the rest to the ephemeris, almanac or UTC packer,
 * which scale values with raw and place them with put_field. Nothing is kept between calls, so the
 * same epoch gives the same words.
 */
#include "sim/nav_message_sim.h"

#include <cmath>
#include <numbers>

#include "binproto/talvex_words.h"
#include "binproto/word_access.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kPreamble = 0x8B;
constexpr uint32_t kWordGood = 0x40000000;  // status bits 31-30 = 01
constexpr uint16_t kUtcPageSvId = 56;
constexpr uint16_t kDummySvId = 57;

// A value in the message's units: times 2^-exponent (semicircles first for angles), rounded.
int64_t raw(double value, int exponent, bool semicircles = false) {
  if (semicircles) value /= kPi;
  return std::llround(std::ldexp(value, -exponent));
}

// Stores `value` at positions from-to of a word, position 0 its most significant data bit.
void put_field(std::array<uint32_t, 10>& words, int index, int from, int to, int64_t value) {
  // Masking to the field's width keeps the two's complement form of a negative value: -1 in 8 bits
  // is 0xFF. The bits are ORed in, so a word must start at zero and a field may be written only
  // once. Position 23 is bit 0 of the word, so a field ending at position 7 is shifted up by 16.
  const int width = to - from + 1;
  const uint32_t bits = static_cast<uint32_t>(value) & ((1u << width) - 1u);
  words[static_cast<size_t>(index)] |= bits << (23 - to);
}

// Puts the high 8 bits of a 32-bit field at positions 16-23 of one word and the low 24 bits in
// the next.
void put_split(std::array<uint32_t, 10>& w, int index, int64_t value) {
  // The shift of a signed value keeps its sign, and put_field cuts each part to its width:
  // 0x12345678 leaves 0x12 in the first word and 0x345678 in the next.
  put_field(w, index, 16, 23, value >> 24);
  put_field(w, index + 1, 0, 23, value);
}


// Word indices count from 0, so index 2 is the subframe's third word. Subframes 1 and 2 return
// early; any other number is packed as subframe 3.
void ephemeris_words(std::array<uint32_t, 10>& w, const SimOrbit& o, int subframe) {
  if (subframe == 1) {
    put_field(w, 2, 0, 9, o.week & 0x3FF);
    put_field(w, 2, 10, 11, 1);  // C/A code on L2; accuracy index 0, healthy, IODC high bits 0
    put_field(w, 6, 16, 23, raw(o.tgd, -31));
    put_field(w, 7, 0, 7, o.iod);
    put_field(w, 7, 8, 23, raw(o.toe, 4));  // clock reference time
    put_field(w, 8, 0, 7, raw(o.af2, -55));
    put_field(w, 8, 8, 23, raw(o.af1, -43));
    put_field(w, 9, 0, 21, raw(o.af0, -31));
    return;
  }
  if (subframe == 2) {
    // The same issue number goes into subframes 1, 2 and 3, by which a decoder can tell that the
    // three belong together.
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

void almanac_words(std::array<uint32_t, 10>& w, uint16_t sv_id, double gps_seconds) {
  const SimOrbit o = sim_orbit(sv_id, gps_seconds);
  put_field(w, 2, 8, 23, raw(o.e, -21));
  put_field(w, 3, 0, 7, raw(o.toe, 12));
  put_field(w, 3, 8, 23, raw(o.i0 - 0.3 * kPi, -19, true));  // from 0.3 semicircles
  put_field(w, 4, 0, 15, raw(o.omega_dot, -38, true));
  put_field(w, 5, 0, 23, raw(o.sqrt_a, -11));
  put_field(w, 6, 0, 23, raw(o.omega0, -23, true));
  put_field(w, 7, 0, 23, raw(o.omega, -23, true));
  put_field(w, 8, 0, 23, raw(o.m0, -23, true));
  // The clock offset has 11 bits in two places: the upper 8 at positions 0-7 and the lower 3 at
  // 19-21, with af1 between them. A raw value of 13 is stored as 1 and 5.
  const int64_t af0 = raw(o.af0, -20);
  put_field(w, 9, 0, 7, af0 >> 3);
  put_field(w, 9, 8, 18, raw(o.af1, -38));
  put_field(w, 9, 19, 21, af0);
}

// The UTC parameters of page 18; the week numbers are those of the simulated days (8 bits).
void utc_words(std::array<uint32_t, 10>& w) {
  constexpr int64_t kWeek = 0xB2;
  put_field(w, 2, 8, 15, kSimIono.alpha[0]);
  put_field(w, 2, 16, 23, kSimIono.alpha[1]);
  put_field(w, 3, 0, 7, kSimIono.alpha[2]);
  put_field(w, 3, 8, 15, kSimIono.alpha[3]);
  put_field(w, 3, 16, 23, kSimIono.beta[0]);
  put_field(w, 4, 0, 7, kSimIono.beta[1]);
  put_field(w, 4, 8, 15, kSimIono.beta[2]);
  put_field(w, 4, 16, 23, kSimIono.beta[3]);
  // a0 is a 32-bit field, its upper 24 bits in word 6 and its lower 8 in word 7. Here it rounds to
  // -1, so both parts are all ones.
  const int64_t a0 = raw(-9.3e-10, -30);
  put_field(w, 5, 0, 23, raw(3.6e-15, -50));
  put_field(w, 6, 0, 23, a0 >> 8);
  put_field(w, 7, 0, 7, a0);
  // Dropping 12 bits puts the value in units of 4096: 147456 becomes 36, which fits the 8 bits.
  put_field(w, 7, 8, 15, 147456 >> 12);
  put_field(w, 7, 16, 23, kWeek);
  put_field(w, 8, 0, 7, 18);
  put_field(w, 8, 8, 15, kWeek);
  put_field(w, 8, 16, 23, 7);
  put_field(w, 9, 0, 7, 18);
}

// The satellite whose almanac (or the UTC page) a page of subframe 4 or 5 carries.
uint16_t page_sv_id(int subframe, int frame) {
  // In subframe 5, frames 0-23 give satellites 1-24. In subframe 4, frame 0 gives the UTC page and
  // frames 1-7 satellites 25-31; the remaining frames get the dummy ID.
  if (subframe == 5) return frame < 24 ? static_cast<uint16_t>(frame + 1) : kDummySvId;
  if (frame == 0) return kUtcPageSvId;
  return frame <= 7 ? static_cast<uint16_t>(24 + frame) : kDummySvId;
}

}  // namespace

std::array<uint32_t, 10> sim_subframe(uint16_t prn, int subframe, int frame, double gps_seconds) {
  const auto seconds = static_cast<uint32_t>(std::fmod(gps_seconds, 604800.0));
  std::array<uint32_t, 10> w{};
  w[0] = kPreamble << 16;
  // HOW: the time of week of the next subframe in 6-second counts (17 bits), subframe ID.
  w[1] = ((seconds / 6 + 1) & 0x1FFFF) << 7 | (static_cast<uint32_t>(subframe) << 2);
  if (subframe <= 3) {
    ephemeris_words(w, sim_orbit(prn, gps_seconds), subframe);
    return w;
  }
  const uint16_t sv_id = page_sv_id(subframe, frame);
  put_field(w, 2, 0, 1, 1);  // data ID
  put_field(w, 2, 2, 7, sv_id);
  // A page with the dummy ID matches neither case and keeps its remaining words at zero.
  if (sv_id == kUtcPageSvId)
    utc_words(w);
  else if (sv_id <= kSimMaxSatellites)
    almanac_words(w, sv_id, gps_seconds);
  return w;
}

std::vector<uint16_t> encode_sim_1102(const SimEpoch& e) {
  using W = Words1102;
  // Five spare words stand where the frame header would be, so that the word positions of
  // Words1102 can be used unchanged; the return cuts them off.
  std::vector<uint16_t> words(5 + W::kDataWords, 0);
  FrameSpan f(words);
  put_long(e.time_tag, f, W::kTimeTag);
  put_word(e.sequence, f, W::kSequence);
  // Time in fiftieths of a second, split after 29 bits. The last second of a week gives 604799 *
  // 50 = 30239950, which is below 2^29, so the high part is zero.
  const uint32_t fiftieths = e.seconds_of_week * 50u;
  put_long(fiftieths & 0x1FFFFFFFu, f, W::kTimeLow);
  put_long(fiftieths >> 29, f, W::kTimeHigh);
  put_word(47000, f, W::kTemperatureCount);  // temperature count: 23 degrees
  // Two words a second: word w of the continuous stream of 50-word frames of 5 subframes.
  const uint32_t w = 2u * e.seconds_of_week;
  // w is even, so index is one of 0, 2, 4, 6 and 8 and index + 1 below stays inside the ten words.
  // At second 37, w is 74: index 4, subframe 3, frame 1.
  const int index = static_cast<int>(w % 10);
  const int subframe = static_cast<int>((w / 10) % 5) + 1;
  const int frame = static_cast<int>((w / 50) % 25);
  const double gps = e.week * 604800.0 + e.seconds_of_week;
  for (int c = 0; c < kSimChannels; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c)];
    const int b = W::channel(c);
    put_word(static_cast<uint16_t>(index), f, b + W::kSubframeIndex);
    put_word(ch.prn, f, b + W::kSatellite);
    // An empty or still searching channel reports only its index and satellite; its other words
    // stay zero.
    if (ch.prn == 0 || (ch.status & kChannelValid) == 0) continue;
    put_word(ch.status, f, b + W::kCsw1);
    put_word(static_cast<uint16_t>(400 + 10 * ch.cn0), f, b + W::kPower);
    // Range and carrier become whole counts of kRangeUnit, sent as 48 bits in three words, lowest
    // first: 0x123456789ABC goes out as 0x9ABC, 0x5678, 0x1234.
    const auto range = static_cast<uint64_t>(std::llround(ch.pseudo_range_m / W::kRangeUnit));
    const auto carrier = static_cast<uint64_t>(std::llround(ch.carrier_m / W::kRangeUnit));
    for (int k = 0; k < 3; ++k) {
      put_word(static_cast<uint16_t>(range >> (16 * k)), f, b + W::kPseudoRange + k);
      put_word(static_cast<uint16_t>(carrier >> (16 * k)), f, b + W::kCarrierPhase + k);
    }
    const auto rate = static_cast<int32_t>(std::lround(ch.range_rate_mps / W::kRateUnit));
    put_long(static_cast<uint32_t>(rate), f, b + W::kRangeRate);
    const auto sf = sim_subframe(ch.prn, subframe, frame, gps);
    put_long(sf[static_cast<size_t>(index)] | kWordGood, f, b + W::kSubframeWords);
    put_long(sf[static_cast<size_t>(index + 1)] | kWordGood, f, b + W::kSubframeWords + 2);
  }
  return {words.begin() + 5, words.end()};
}
