#include "files/gps_ephemeris.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kStatusMask = 0xC0000000u;
constexpr uint32_t kStatusGood = 0x40000000u;
constexpr uint16_t kAllDataWords = 0x03FC;  // indices 2-9
constexpr uint32_t kUtcPageSvId = 56;
constexpr double kPi = std::numbers::pi;

// A field of `n` bits read as two's complement.
int64_t signed_bits(uint32_t raw, int n) {
  const int64_t v = raw & ((int64_t{1} << n) - 1);
  return v >= (int64_t{1} << (n - 1)) ? v - (int64_t{1} << n) : v;
}

double scaled(uint32_t raw, int n, int exponent, bool is_signed) {
  const int64_t v = is_signed ? signed_bits(raw, n) : static_cast<int64_t>(raw);
  return std::ldexp(static_cast<double>(v), exponent);
}

uint32_t joined(uint32_t high_word, uint32_t low_word) {
  return nav_bits(high_word, 16, 23) << 24 | nav_bits(low_word, 0, 23);
}

}  // namespace

GpsEphemeris decode_ephemeris(uint16_t prn, const std::array<uint32_t, 10>& sf1,
                              const std::array<uint32_t, 10>& sf2,
                              const std::array<uint32_t, 10>& sf3) {
  GpsEphemeris e;
  e.prn = prn;
  e.week10 = static_cast<uint16_t>(nav_bits(sf1[2], 0, 9));
  e.l2_codes = static_cast<uint16_t>(nav_bits(sf1[2], 10, 11));
  e.ura_index = static_cast<uint16_t>(nav_bits(sf1[2], 12, 15));
  e.health = static_cast<uint16_t>(nav_bits(sf1[2], 16, 21));
  e.iodc = static_cast<uint16_t>(nav_bits(sf1[2], 22, 23) << 8 | nav_bits(sf1[7], 0, 7));
  e.tgd = scaled(nav_bits(sf1[6], 16, 23), 8, -31, true);
  e.toc = scaled(nav_bits(sf1[7], 8, 23), 16, 4, false);
  e.af2 = scaled(nav_bits(sf1[8], 0, 7), 8, -55, true);
  e.af1 = scaled(nav_bits(sf1[8], 8, 23), 16, -43, true);
  e.af0 = scaled(nav_bits(sf1[9], 0, 21), 22, -31, true);

  e.iode = static_cast<uint16_t>(nav_bits(sf2[2], 0, 7));
  e.crs = scaled(nav_bits(sf2[2], 8, 23), 16, -5, true);
  e.delta_n = scaled(nav_bits(sf2[3], 0, 15), 16, -43, true) * kPi;
  e.m0 = scaled(joined(sf2[3], sf2[4]), 32, -31, true) * kPi;
  e.cuc = scaled(nav_bits(sf2[5], 0, 15), 16, -29, true);
  e.e = scaled(joined(sf2[5], sf2[6]), 32, -33, false);
  e.cus = scaled(nav_bits(sf2[7], 0, 15), 16, -29, true);
  e.sqrt_a = scaled(joined(sf2[7], sf2[8]), 32, -19, false);
  e.toe = scaled(nav_bits(sf2[9], 0, 15), 16, 4, false);
  e.fit_flag = nav_bits(sf2[9], 16, 16) != 0;

  e.cic = scaled(nav_bits(sf3[2], 0, 15), 16, -29, true);
  e.omega0 = scaled(joined(sf3[2], sf3[3]), 32, -31, true) * kPi;
  e.cis = scaled(nav_bits(sf3[4], 0, 15), 16, -29, true);
  e.i0 = scaled(joined(sf3[4], sf3[5]), 32, -31, true) * kPi;
  e.crc = scaled(nav_bits(sf3[6], 0, 15), 16, -5, true);
  e.omega = scaled(joined(sf3[6], sf3[7]), 32, -31, true) * kPi;
  e.omega_dot = scaled(nav_bits(sf3[8], 0, 23), 24, -43, true) * kPi;
  e.idot = scaled(nav_bits(sf3[9], 8, 21), 14, -43, true) * kPi;
  return e;
}

GpsIonoUtc decode_iono_utc(const std::array<uint32_t, 10>& w) {
  GpsIonoUtc u;
  u.alpha = {
      scaled(nav_bits(w[2], 8, 15), 8, -30, true), scaled(nav_bits(w[2], 16, 23), 8, -27, true),
      scaled(nav_bits(w[3], 0, 7), 8, -24, true), scaled(nav_bits(w[3], 8, 15), 8, -24, true)};
  u.beta = {scaled(nav_bits(w[3], 16, 23), 8, 11, true), scaled(nav_bits(w[4], 0, 7), 8, 14, true),
            scaled(nav_bits(w[4], 8, 15), 8, 16, true),
            scaled(nav_bits(w[4], 16, 23), 8, 16, true)};
  u.a1 = scaled(nav_bits(w[5], 0, 23), 24, -50, true);
  u.a0 = scaled(nav_bits(w[6], 0, 23) << 8 | nav_bits(w[7], 0, 7), 32, -30, true);
  u.tot = nav_bits(w[7], 8, 15) << 12;
  u.wn_t = static_cast<uint16_t>(nav_bits(w[7], 16, 23));
  u.delta_t_ls = static_cast<int>(signed_bits(nav_bits(w[8], 0, 7), 8));
  u.wn_lsf = static_cast<uint16_t>(nav_bits(w[8], 8, 15));
  u.dn = static_cast<uint16_t>(nav_bits(w[8], 16, 23));
  u.delta_t_lsf = static_cast<int>(signed_bits(nav_bits(w[9], 0, 7), 8));
  return u;
}

namespace {

// Stores one word; returns the subframe (1-5) this word completed, or 0.
int take_word(SatelliteSubframes& s, int index, uint32_t word) {
  word &= 0x00FFFFFFu;
  if (index == 1) {
    const int id = static_cast<int>(nav_bits(word, 19, 21));
    s.subframe = id >= 1 && id <= 5 ? id : 0;
    // The HOW carries the time of the next subframe's start in 6-second counts.
    s.how_seconds = nav_bits(word, 0, 16) * 6u;
    if (s.subframe != 0) {
      s.have[static_cast<size_t>(s.subframe - 1)] = 0;
      s.words[static_cast<size_t>(s.subframe - 1)][1] = word;
    }
    return 0;
  }
  if (index == 0 || s.subframe == 0) return 0;
  const auto k = static_cast<size_t>(s.subframe - 1);
  s.words[k][static_cast<size_t>(index)] = word;
  s.have[k] = static_cast<uint16_t>(s.have[k] | (1u << index));
  return index == 9 && (s.have[k] & kAllDataWords) == kAllDataWords ? s.subframe : 0;
}

}  // namespace

SubframeNews collect_subframes(SubframeCollector& c, const SubframeWords& words) {
  SubframeNews news;
  for (size_t ch = 0; ch < words.size(); ++ch) {
    const ChannelSubframeWords& w = words[ch];
    if (w.satellite < 1 || w.satellite > 32 || w.first_index > 9) continue;
    SatelliteSubframes& s = c.satellites[static_cast<size_t>(w.satellite - 1)];
    for (int k = 0; k < 2; ++k) {
      const uint32_t word = w.words[static_cast<size_t>(k)];
      // A word of bad status ends the channel's words in this message.
      if (word == 0 || (word & kStatusMask) != kStatusGood) break;
      const int index = (w.first_index + k) % 10;
      const int completed = take_word(s, index, word);
      if (completed >= 1 && completed <= 3) {
        const auto j = static_cast<size_t>(completed - 1);
        s.complete[j] = s.words[j];
        s.complete_how[j] = s.how_seconds;
        s.done[j] = true;
        const auto iodc = nav_bits(s.complete[0][7], 0, 7);
        const auto issue = static_cast<int64_t>(iodc << 16 | nav_bits(s.complete[1][9], 0, 15));
        if (s.done[0] && s.done[1] && s.done[2] && nav_bits(s.complete[1][2], 0, 7) == iodc &&
            nav_bits(s.complete[2][9], 0, 7) == iodc && issue != s.decoded_issue) {
          s.decoded_issue = issue;
          GpsEphemeris e =
              decode_ephemeris(w.satellite, s.complete[0], s.complete[1], s.complete[2]);
          // Sent from the start of subframe 1: six seconds before its HOW's time.
          e.transmitted = s.complete_how[0] >= 6 ? s.complete_how[0] - 6 : s.complete_how[0];
          news.ephemerides[ch] = e;
        }
      }
      if (completed == 4 && nav_bits(s.words[3][2], 2, 7) == kUtcPageSvId)
        news.iono_utc = decode_iono_utc(s.words[3]);
    }
  }
  return news;
}
