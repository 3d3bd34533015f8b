// What the simulated receiver sends on its own: well-formed frames, the 1 Hz navigation set,
// a cold start that acquires and then navigates, and values a real receiver would give.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "config/config_state.h"
#include "sim/capture_generation.h"
#include "sim/receiver_sim.h"
#include "sim_frames.h"

namespace {

// Each test generates its own capture from a SimOptions and a number of seconds, so no state
// passes between tests. One test walks the raw bytes. The others that look at content cut the
// stream into frames and read fields by word number. They lean on a fixed layout, two announcement
// frames and then 1000, 1002 and 1003 for each second. Index i in the lists filtered by frame
// number therefore means the same second in each list.
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// The angle is a signed 32-bit count of 1e-8 rad, low word first; one count is about 6 cm on the
// ground.
double latitude_deg(const ReadFrame& f) { return sword32(f, 27) * 1e-8 * kRadToDeg; }
double longitude_deg(const ReadFrame& f) { return sword32(f, 29) * 1e-8 * kRadToDeg; }

// Metres between two positions near the reference, on a sphere: close enough for hundreds.
double metres_between(double lat1, double lon1, double lat2, double lon2) {
  double dn = (lat2 - lat1) / kRadToDeg * 6371000.0;
  // A degree of longitude shrinks with the cosine of the latitude; northward no such factor
  // applies, and 0.001 degrees is about 111 m.
  double de = (lon2 - lon1) / kRadToDeg * 6371000.0 * std::cos(lat1 / kRadToDeg);
  return std::hypot(dn, de);
}

// Channel c has three words from 15 + 3c, the first holding its flags, so channel 11 starts at
// word 48. Words beyond the frame's data read as 0 and count as not flagged.
int flagged_channels(const ReadFrame& f1002, uint16_t bit) {
  int n = 0;
  for (int c = 0; c < 12; ++c) n += (word(f1002, 15 + 3 * c) & bit) ? 1 : 0;
  return n;
}

}  // namespace

TEST(SimOutput, FramesFollowOneAnotherWithGoodChecksums) {
  // Walk the bytes frame by frame: no byte between frames, sync, both checksums.
  std::vector<uint8_t> b = generate_capture_bytes(SimOptions{}, 120);
  // Low byte first. It reads byte + 1 too, so the length asserts below must come before the reads
  // they cover.
  auto w = [&](size_t byte) { return static_cast<uint16_t>(b[byte] | (b[byte + 1] << 8)); };
  size_t at = 0;
  int frames = 0;
  while (at < b.size()) {
    ASSERT_LE(at + 10, b.size());
    ASSERT_EQ(w(at), 0x81FF) << "at byte " << at;
    uint16_t sum = 0;
    // The fifth header word brings the 16-bit sum to zero: if the first four add up to 0x8A00, it
    // must be 0x7600.
    for (size_t i = 0; i < 5; ++i) sum = static_cast<uint16_t>(sum + w(at + 2 * i));
    ASSERT_EQ(sum, 0) << "header of frame " << frames;
    size_t n = w(at + 4);
    ASSERT_GT(n, 0u);
    // The header takes 10 bytes, the data 2n and the data checksum 2, so n = 3 makes a frame of 18
    // bytes.
    ASSERT_LE(at + 12 + 2 * n, b.size());
    sum = 0;
    // Up to and including n, because the checksum word follows the n data words.
    for (size_t i = 0; i <= n; ++i) sum = static_cast<uint16_t>(sum + w(at + 10 + 2 * i));
    ASSERT_EQ(sum, 0) << "data of frame " << frames;
    at += 12 + 2 * n;
    ++frames;
  }
  EXPECT_EQ(frames, 2 + 3 * 120);
}

TEST(SimOutput, SendsTheNavigationSetOnceASecond) {
  std::vector<ReadFrame> all = read_all_frames(generate_capture_bytes(SimOptions{}, 60));
  std::map<uint16_t, int> count;
  for (const ReadFrame& f : all) ++count[f.number];
  // Comparing the whole map also fails on a frame number that is not listed.
  EXPECT_EQ(count, (std::map<uint16_t, int>{{1000, 60}, {1002, 60}, {1003, 60}, {1011, 1}, {1012, 1}}));
  // The announcement comes first; then each second its 1000, 1002, 1003 share one time.
  ASSERT_EQ(all[0].number, 1011);
  ASSERT_EQ(all[1].number, 1012);
  std::vector<ReadFrame> nav = frames_numbered(all, 1000);
  for (size_t i = 0; i < nav.size(); ++i) {
    const ReadFrame& f = nav[i];
    EXPECT_EQ(uword32(f, 6), 1000u * (i + 1)) << "time tag, ms since start";
    EXPECT_EQ(word(f, 8), i) << "sequence";
    if (i > 0) {
      EXPECT_EQ(uword32(f, 15), uword32(nav[i - 1], 15) + 1) << "GPS seconds";
    }
    // Skips the two announcements and the full seconds before this one: for i = 4 the 1002 frame
    // is at index 15.
    const ReadFrame& chan = all[2 + 3 * i + 1];
    ASSERT_EQ(chan.number, 1002);
    EXPECT_EQ(word(chan, 10), word(f, 14)) << "week";
    EXPECT_EQ(uword32(chan, 11), uword32(f, 15)) << "same second in 1002";
  }
  // 2024-03-01 12:00:01 UTC: GPS week 2303, Friday, 18 leap seconds ahead.
  EXPECT_EQ(word(nav[0], 14), 2303);
  // The week counts from Sunday, so Friday adds five days: 475219 in all. The calendar fields
  // below are UTC and leave out the 18 leap seconds.
  EXPECT_EQ(uword32(nav[0], 15), 5u * 86400 + 12 * 3600 + 1 + 18);
  EXPECT_EQ(std::vector<uint16_t>({word(nav[0], 19), word(nav[0], 20), word(nav[0], 21),
                                   word(nav[0], 22), word(nav[0], 23), word(nav[0], 24)}),
            std::vector<uint16_t>({1, 3, 2024, 12, 0, 1}));
}

TEST(SimOutput, AcquiresChannelByChannelThenNavigates) {
  for (uint64_t seed : {1u, 2u, 3u, 42u}) {
    SimOptions o;
    o.seed = seed;
    std::vector<ReadFrame> all = read_all_frames(generate_capture_bytes(o, 60));
    std::vector<ReadFrame> nav = frames_numbered(all, 1000);
    std::vector<ReadFrame> chan = frames_numbered(all, 1002);
    ASSERT_EQ(nav.size(), 60u);
    // Stays at nav.size() if no fix ever comes, which the upper bound below then reports. Index 3
    // is the fourth second.
    size_t first_fix = 0;
    while (first_fix < nav.size() && word(nav[first_fix], 10) != 0) ++first_fix;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", first fix at second " +
                 std::to_string(first_fix + 1));
    EXPECT_GE(first_fix, 3u);
    EXPECT_LE(first_fix, 6u);
    // Acquiring: every invalid flag set, nothing used, channels locking one or two a second.
    std::set<int> tracked_counts;
    int previous = 0;
    for (size_t i = 0; i < first_fix; ++i) {
      EXPECT_EQ(word(nav[i], 10), 0x001F);
      EXPECT_EQ(word(nav[i], 12), 0);
      int tracked = flagged_channels(chan[i], 0x0004);
      EXPECT_GE(tracked, previous);
      tracked_counts.insert(tracked);
      previous = tracked;
      EXPECT_EQ(flagged_channels(chan[i], 0x0001), 0);
    }
    // Rules out a sky that locks all at once: counts of 0, 2 and 4 pass, 0 followed only by 12
    // does not.
    EXPECT_GE(tracked_counts.size(), 3u);
    // Navigating from then on: no invalid flag, not differential, the satellites above the
    // mask in use: the orbits put 7-12 there at any hour.
    for (size_t i = first_fix; i < nav.size(); ++i) {
      EXPECT_EQ(word(nav[i], 10), 0);
      EXPECT_EQ(word(nav[i], 11), 0);
      EXPECT_GE(word(nav[i], 12), 7);
      EXPECT_LE(word(nav[i], 12), 12);
      // The used bits in 1002 must agree with the satellite count in 1000.
      EXPECT_EQ(flagged_channels(chan[i], 0x0001), word(nav[i], 12));
    }
  }
}

TEST(SimOutput, NavigatesAPlausibleVehicleUnderAPlausibleSky) {
  std::vector<ReadFrame> all = read_all_frames(generate_capture_bytes(SimOptions{}, 300));
  std::vector<ReadFrame> nav = frames_numbered(all, 1000);
  std::vector<ReadFrame> chan = frames_numbered(all, 1002);
  std::vector<ReadFrame> sky = frames_numbered(all, 1003);
  double max_moved = 0.0;
  // The acquisition test allows a first fix up to index 6, so starting at 10 leaves the invalid
  // seconds out.
  for (size_t i = 10; i < nav.size(); ++i) {
    const ReadFrame& f = nav[i];
    double lat = latitude_deg(f), lon = longitude_deg(f);
    EXPECT_LT(metres_between(kDefaultReferenceLatitude, kDefaultReferenceLongitude, lat, lon), 600.0);
    EXPECT_NEAR(sword32(f, 31) * 0.01, kDefaultReferenceHeight, 10.0);
    EXPECT_NEAR(uword32(f, 34) * 0.01, 5.0, 1.0) << "speed";
    EXPECT_LT(word(f, 36), 6284) << "course";
    EXPECT_GT(uword32(f, 40), 100u) << "EHPE";
    EXPECT_LT(uword32(f, 40), 2000u);
    EXPECT_LT(uword32(f, 42), 4000u) << "EVPE";
    max_moved = std::max(max_moved, metres_between(latitude_deg(nav[10]), longitude_deg(nav[10]),
                                                   lat, lon));
    const ReadFrame& s = sky[i];
    double gdop = word(s, 9) * 0.01, pdop = word(s, 10) * 0.01, hdop = word(s, 11) * 0.01,
           vdop = word(s, 12) * 0.01;
    EXPECT_GE(pdop, 1.0);
    EXPECT_LE(pdop, 4.0);
    // PDOP squared is HDOP squared plus VDOP squared, and GDOP adds the clock term, so this order
    // holds for any geometry.
    EXPECT_LE(hdop, pdop);
    EXPECT_LE(vdop, pdop);
    EXPECT_GE(gdop, pdop);
    int n = sword(s, 14);
    EXPECT_EQ(n, word(f, 12));
    std::set<uint16_t> prns;
    for (int k = 0; k < n; ++k) {
      prns.insert(word(s, 15 + 3 * k));
      // Signed, in 1e-4 rad: a raw 7854 is 45 degrees. Azimuth runs either side of north, with 180
      // allowed and -180 not.
      double az = sword(s, 16 + 3 * k) * 1e-4 * kRadToDeg;
      double el = sword(s, 17 + 3 * k) * 1e-4 * kRadToDeg;
      EXPECT_GT(az, -180.0);
      EXPECT_LE(az, 180.0);
      EXPECT_GT(el, 5.0);
      EXPECT_LT(el, 90.0);
    }
    // The set drops repeats, so a satellite listed twice makes it smaller than n.
    EXPECT_EQ(prns.size(), static_cast<size_t>(n)) << "distinct satellites";
    // Expects the used satellites in the first n channels; later channels are not looked at.
    for (int c = 0; c < n; ++c) {
      EXPECT_GE(word(chan[i], 17 + 3 * c), 28) << "C/N0";
      EXPECT_LE(word(chan[i], 17 + 3 * c), 52);
      EXPECT_TRUE(prns.count(word(chan[i], 16 + 3 * c)));
    }
  }
  // Straight-line distance from the position at index 10, not path length, so a parked vehicle
  // with a plausible speed field would still fail.
  EXPECT_GT(max_moved, 200.0) << "the vehicle goes round its loop";
}

TEST(SimOutput, TheSeedDecidesTheOutput) {
  // a and b are separate but equal options, so their match shows that nothing outside the options,
  // such as an earlier run, leaks into the bytes.
  SimOptions a, b, c;
  c.seed = 2;
  EXPECT_EQ(generate_capture_bytes(a, 30), generate_capture_bytes(b, 30));
  EXPECT_NE(generate_capture_bytes(a, 30), generate_capture_bytes(c, 30));
}
