// Whatever arrives in the NMEA protocols, the program keeps running and keeps its screen:
// random bytes, and sentences of every known name with random fields (empty, huge, signed,
// letters, long texts) under a correct checksum, so that every handler reads them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "robustness/random_feed.h"

namespace {

std::string random_field(std::mt19937& rng) {
  const char* const samples[] = {"", "0", "-1", "99999999999999999999", "1e308", "-7.5",
                                 "A", "V", "S", "W", "FFFF", "zz", "12", "4", "3", "13"};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(samples)));
  int k = pick(rng);
  if (k < static_cast<int>(std::size(samples))) return samples[k];
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int> ch(0x20, 0x7E);
  std::string s(static_cast<size_t>(length(rng)), ' ');
  for (char& c : s) {
    c = static_cast<char>(ch(rng));
    if (c == ',' || c == '*' || c == '$') c = '9';
  }
  return s;
}

std::vector<uint8_t> random_sentences(std::mt19937& rng, int count) {
  const char* const names[] = {"GPALM", "GPGGA", "GPGLL", "GPGSA", "GPGSV", "GPRMC", "GPVTG",
                               "GPZDA", "PTQXALT", "PTQXCOM", "PTQXDGP", "PTQXZCH", "PTQXERR",
                               "PTQXRID", "GPXXX"};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(names)) - 1);
  std::uniform_int_distribution<int> fields(0, 40);
  std::string out;
  for (int i = 0; i < count; ++i) {
    std::string body = names[pick(rng)];
    for (int f = fields(rng); f > 0; --f) body += "," + random_field(rng);
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    out += "$" + body + "*" + digits + "\r\n";
  }
  return {out.begin(), out.end()};
}

}  // namespace

class RandomSentences : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomSentences, ProgramKeepsRunningAndKeepsItsScreen) {
  feed_random_rounds(GetParam(), 3000, [](std::mt19937& rng) { return random_sentences(rng, 60); });
}

INSTANTIATE_TEST_SUITE_P(NmeaProtocols, RandomSentences, ::testing::Values("-C1TN", "-C1KN"));
