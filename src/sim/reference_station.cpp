#include "sim/reference_station.h"

#include <cmath>

#include "config/config_state.h"
#include "sim/sim_measurements.h"

namespace {

constexpr uint32_t kPreamble = 0x66;

uint32_t bit(uint32_t word, int n) { return (word >> (24 - n)) & 1u; }  // d1 is the top bit

// The parity bits D25-D30 of a word's data bits d1-d24, as the GPS navigation message
// computes them.
uint32_t parity(uint32_t d, uint32_t d29, uint32_t d30) {
  static constexpr int kTerms[6][15] = {
      {1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23, 0},
      {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24, 0},
      {1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22, 0},
      {2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23, 0},
      {1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24},
      {3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24, 0, 0},
  };
  static constexpr bool kFromD29[6] = {true, false, true, false, false, true};
  uint32_t p = 0;
  for (int i = 0; i < 6; ++i) {
    uint32_t b = kFromD29[i] ? d29 : d30;
    for (int term : kTerms[i])
      if (term != 0) b ^= bit(d, term);
    p = (p << 1) | b;
  }
  return p;
}

// Gathers fields into 24-bit data words, most significant bit first.
struct BitWriter {
  std::vector<uint32_t> words;
  uint32_t current = 0;
  int filled = 0;
  void put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      current = (current << 1) | ((value >> i) & 1u);
      if (++filled == 24) {
        words.push_back(current);
        current = 0;
        filled = 0;
      }
    }
  }
  // Fills the last word with the alternating fill pattern 1010...
  void finish() {
    for (uint32_t fill = 1; filled != 0; fill ^= 1u) put(fill, 1);
  }
};

// A 30-bit word as five bytes of six bits: the first bit sent is the byte's lowest bit, and
// 0x40 marks every byte.
void put_word_bytes(uint32_t word30, std::vector<uint8_t>& out) {
  for (int k = 0; k < 5; ++k) {
    uint32_t six = (word30 >> (24 - 6 * k)) & 0x3Fu;
    uint8_t b = 0;
    for (int i = 0; i < 6; ++i)
      if (six & (1u << (5 - i))) b = static_cast<uint8_t>(b | (1u << i));
    out.push_back(static_cast<uint8_t>(0x40 | b));
  }
}

}  // namespace

ReferenceStation make_reference_station(uint64_t seed, double start_unix_seconds) {
  ReferenceStation s;
  s.start_gps_seconds = start_unix_seconds - 315964800.0 + 18.0;
  SimRandom sky_random;
  seed_random(sky_random, seed);
  s.sky = make_sky(sky_random);
  seed_random(s.noise, seed ^ 0x5A5A5A5Aull);
  return s;
}

uint32_t rtcm2_word(uint32_t data24, uint32_t& previous) {
  uint32_t d29 = (previous >> 1) & 1u;
  uint32_t d30 = previous & 1u;
  uint32_t p = parity(data24, d29, d30);
  // After a D30* of 1 the data bits are sent complemented.
  uint32_t sent = d30 != 0 ? (~data24 & 0xFFFFFFu) : data24;
  previous = p & 3u;
  return (sent << 6) | p;
}

std::vector<uint8_t> reference_message(ReferenceStation& station, double t,
                                       double seconds_of_hour) {
  struct Correction {
    uint32_t prn;
    int32_t prc;  // 0.02 m
    int32_t rrc;  // 0.002 m/s
  };
  std::vector<Correction> corrections;
  for (int i = 0; i < station.sky.count; ++i) {
    const SimSatellite& sat = station.sky.sats[static_cast<size_t>(i)];
    const Geodetic here{kDefaultReferenceLatitude, kDefaultReferenceLongitude,
                        kDefaultReferenceHeight};
    if (satellite_sight(sat.prn, station.start_gps_seconds + t, here).look.elevation_deg <= 0.0)
      continue;
    // A few metres of clock and atmosphere, drifting slowly, with a little noise.
    double metres = 3.0 * std::sin(t / 300.0 + sat.prn) + 0.2 * random_normal(station.noise);
    double rate = 0.01 * std::cos(t / 300.0 + sat.prn);
    corrections.push_back({sat.prn,
                           static_cast<int32_t>(std::lround(metres / 0.02)),
                           static_cast<int32_t>(std::lround(rate / 0.002))});
  }

  BitWriter body;
  for (const Correction& c : corrections) {
    body.put(0, 1);  // scale factor: 0.02 m and 0.002 m/s
    body.put(0, 2);  // UDRE: 1 m or less
    body.put(c.prn, 5);
    body.put(static_cast<uint32_t>(c.prc) & 0xFFFFu, 16);
    body.put(static_cast<uint32_t>(c.rrc) & 0xFFu, 8);
    body.put(static_cast<uint32_t>(t / 7200.0) & 0xFFu, 8);  // IODE
  }
  body.finish();

  auto z_count = static_cast<uint32_t>(std::fmod(seconds_of_hour, 3600.0) / 0.6) % 6000u;
  std::vector<uint32_t> data{
      (kPreamble << 16) | (1u << 10) | (station.station_id & 0x3FFu),
      (z_count << 11) | (static_cast<uint32_t>(station.sequence & 7u) << 8) |
          (static_cast<uint32_t>(body.words.size()) << 3) | 0u};
  data.insert(data.end(), body.words.begin(), body.words.end());
  station.sequence = static_cast<uint8_t>((station.sequence + 1) & 7u);

  std::vector<uint8_t> out;
  for (uint32_t d : data) put_word_bytes(rtcm2_word(d, station.last_parity), out);
  return out;
}
