// The simulated reference station's RTCM 2 type 1 stream, read back by a decoder written
// from the word layout (parity by the standard's bit masks, the complement after D30*).
#include "config/config_state.h"
#include "sim/reference_station.h"
#include "sim/sim_measurements.h"

#include <gtest/gtest.h>

namespace {

// The 24 data bits of each word of a byte stream, or nothing at the first parity failure.
std::vector<uint32_t> decode_words(const std::vector<uint8_t>& bytes, bool& parity_ok) {
  static constexpr uint32_t kMasks[6] = {0xBB1F3480, 0x5D8F9A40, 0xAEC7CD00,
                                         0x5763E680, 0x6BB1F340, 0x8B7A89C0};
  std::vector<uint32_t> words;
  uint32_t word = 0;  // D29*, D30*, then the 30 bits of the word
  int bits = 0;
  parity_ok = true;
  for (uint8_t b : bytes) {
    EXPECT_EQ(b & 0xC0, 0x40);
    for (int i = 0; i < 6; ++i, b = static_cast<uint8_t>(b >> 1)) {
      word = (word << 1) | (b & 1u);
      if (++bits < 30) continue;
      bits = 0;
      uint32_t w = (word & 0x40000000u) != 0 ? word ^ 0x3FFFFFC0u : word;
      uint32_t parity = 0;
      for (uint32_t m : kMasks)
        parity = (parity << 1) | static_cast<uint32_t>(__builtin_popcount(w & m) & 1);
      if (parity != (w & 0x3F)) parity_ok = false;
      words.push_back((w >> 6) & 0xFFFFFF);
    }
  }
  return words;
}

}  // namespace

TEST(ReferenceStation, TypeOneMessagesForTheSkyWithGoodParity) {
  ReferenceStation station = make_reference_station(1);
  std::vector<uint8_t> stream;
  std::vector<size_t> ends;
  for (int t = 0; t < 10; ++t) {
    std::vector<uint8_t> m = reference_message(station, t, 1800.0 + t);
    stream.insert(stream.end(), m.begin(), m.end());
    ends.push_back(stream.size());
  }
  bool parity_ok = false;
  std::vector<uint32_t> words = decode_words(stream, parity_ok);
  EXPECT_TRUE(parity_ok) << "parity runs on across the messages";

  size_t at = 0;
  for (int t = 0; t < 10; ++t) {
    SCOPED_TRACE(t);
    ASSERT_LT(at + 1, words.size());
    EXPECT_EQ(words[at] >> 16, 0x66u);            // preamble
    EXPECT_EQ((words[at] >> 10) & 0x3F, 1u);       // message type 1
    EXPECT_EQ(words[at] & 0x3FF, 100u);            // station
    EXPECT_EQ(words[at + 1] >> 11, static_cast<uint32_t>((1800.0 + t) / 0.6));  // Z-count
    EXPECT_EQ((words[at + 1] >> 8) & 7, static_cast<uint32_t>(t % 8));         // sequence
    uint32_t count = (words[at + 1] >> 3) & 0x1F;
    // 40 bits a satellite above the station's horizon, filled out to whole words.
    uint32_t above = 0;
    const Geodetic station_place{kDefaultReferenceLatitude, kDefaultReferenceLongitude,
                                 kDefaultReferenceHeight};
    for (uint16_t prn = 1; prn <= kSimMaxSatellites; ++prn)
      above += satellite_sight(prn, station.start_gps_seconds + t, station_place).look.elevation_deg > 0.0;
    EXPECT_GE(above, 7u);
    EXPECT_EQ(count, (40u * above + 23) / 24);
    at += 2 + count;
    EXPECT_EQ(at * 5, ends[static_cast<size_t>(t)]);
  }
}
