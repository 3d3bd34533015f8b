// The simulator's output is pinned: a short capture of each protocol, seed 1, from the default
// power-on time, has the digest below on every compiler and machine. A build whose compiler
// takes the random draws in another order (or a change to what the simulator sends) gives
// other bytes and fails here, naming the digest it got.
//
// These digests are the one place the simulator's exact bytes are pinned: a change that alters
// its output on purpose re-derives them from this test's failure messages.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "sim/capture_generation.h"

namespace {

struct PinnedCapture {
  SimFamily family;
  SimFormat format;
  double seconds;
  size_t size;
  uint64_t digest;  // FNV-1a, 64 bits
};

constexpr PinnedCapture kPinnedCaptures[] = {
    {SimFamily::Talvex, SimFormat::Binary, 40.0, 12722, 0x59B12254A40DB674ull},
    {SimFamily::Talvex, SimFormat::Nmea, 40.0, 20849, 0x89B1E5BD2C868D8Cull},
    {SimFamily::Korvane, SimFormat::Binary, 40.0, 11008, 0xF965765E94A3DB42ull},
    {SimFamily::Korvane, SimFormat::Nmea, 40.0, 20003, 0xC206F851C46E3187ull},
};

// FNV-1a over the bytes (offset basis 14695981039346656037, prime 1099511628211).
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, v);
  return text;
}

}  // namespace

TEST(SimCaptureDigest, SameSeedGivesTheSameBytesOnEveryCompiler) {
  for (const PinnedCapture& p : kPinnedCaptures) {
    SimOptions options;
    options.family = p.family;
    options.format = p.format;
    std::vector<uint8_t> bytes = generate_capture_bytes(options, p.seconds);
    SCOPED_TRACE(std::string(p.family == SimFamily::Talvex ? "TALVEX " : "KORVANE ") +
                 (p.format == SimFormat::Binary ? "binary" : "NMEA"));
    EXPECT_EQ(bytes.size(), p.size);
    EXPECT_EQ(hex(fnv1a(bytes)), hex(p.digest));
  }
}
