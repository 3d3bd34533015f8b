// Painting when seen against painting every frame at once: the same capture played in two
// programs, with keys that change the views pressed along the way, leaves the same screen
// (characters and colours) at every look and the same extraction file.
#include "console/seen_painting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvane/korvane_frames.h"
#include "rig/rig.h"
#include "shell/main_loop.h"
#include "sim/capture_generation.h"

namespace {

struct PlayingRig : Rig {
  PlayingRig(bool when_seen, const std::string& protocol, const std::string& capture) {
    start({protocol});
    run();
    v.shell.paint_when_seen = when_seen;
    v.shell.playback_run_bytes = 700;  // a few frames a pass, so that the test looks often
    for (int i = 0; i < 160; ++i) press("=");  // the delay halved down to nothing
    write_file("cap.dat", capture);
    press("r");
    answer("cap.dat");
    run();
    press("x");
    if (protocol == "-C1TB") answer("lla");  // the others extract positions only
    answer("n");
    answer("LLA.TXT");
    run();
    press("p");
  }
};

std::vector<int> painted;

template <int N>
void log_painter(Vestor&) {
  painted.push_back(N);
}

template <size_t... I>
constexpr auto make_painters(std::index_sequence<I...>) {
  return std::array<SeenPainter, sizeof...(I)>{log_painter<static_cast<int>(I)>...};
}
constexpr size_t kLimit = ShellState::kSeenPainterLimit;
constexpr auto kPainters = make_painters(std::make_index_sequence<kLimit + 1>());

}  // namespace

// Pending painters run at the next look, in the order of their latest marks; past the limit
// of pending painters a new one paints at once.
TEST(SeenPainters, RunAtTheNextLookInTheOrderOfTheirLatestMarks) {
  Rig rig;
  rig.start();
  painted.clear();
  for (int n : {1, 2, 3, 1, 2, 1, 4}) paint_when_seen(rig.v, kPainters[static_cast<size_t>(n)]);
  EXPECT_TRUE(painted.empty());
  (void)rig.cell(1, 1);
  EXPECT_EQ(painted, (std::vector<int>{3, 2, 1, 4}));
  (void)rig.cell(1, 1);
  EXPECT_EQ(painted.size(), 4u);  // each once

  painted.clear();
  for (size_t n = 0; n <= kLimit; ++n) paint_when_seen(rig.v, kPainters[n]);
  paint_when_seen(rig.v, kPainters[0]);  // still pending: moves to the end
  const int last = static_cast<int>(kLimit);
  EXPECT_EQ(painted, std::vector<int>{last});
  paint_seen_fields(rig.v);
  std::vector<int> expected{last};
  for (int n = 1; n < last; ++n) expected.push_back(n);
  expected.push_back(0);
  EXPECT_EQ(painted, expected);
}

struct Played {
  const char* protocol;
  SimFamily family;
  SimFormat format;
  bool damaged = false;  // every 37th sync followed by a broken header or data word
};

// Raises a byte a few bytes after every 37th sync, alternately in the header and in the data,
// so that checksum errors (and in NMEA sentences the sync errors) come between good frames.
void damage(std::string& capture, bool nmea) {
  int syncs = 0;
  for (size_t i = 0; i + 20 < capture.size(); ++i) {
    bool sync = nmea ? capture[i] == '$' : (capture[i] == '\xFF' && capture[i + 1] == '\x81');
    if (!sync || ++syncs % 37 != 0) continue;
    size_t at = i + (syncs % 74 == 0 ? 4 : 16);
    capture[at] = static_cast<char>(capture[at] + 1);
  }
}

class SeenPainting : public testing::TestWithParam<Played> {};

namespace {

// Plays `capture` in both programs and compares every look; returns the LLA file's length.
size_t compare_playbacks(const std::string& protocol, const std::string& capture) {
  PlayingRig at_once(false, protocol, capture);
  PlayingRig when_seen(true, protocol, capture);
  // Keys that change what the fields show (delta view, the menu over the counter table, a
  // repaint, the counters reset), each pressed in both programs at the same pass.
  const char* keys[] = {"d", "n", "n", "d", "c", "F12"};
  int looks = 0;
  for (int pass = 0; at_once.v.shell.playback || when_seen.v.shell.playback; ++pass) {
    EXPECT_LT(pass, 100000);
    if (pass >= 100000) return 0;
    if (pass % 23 == 11) {
      const char* k = keys[static_cast<size_t>(pass / 23) % std::size(keys)];
      at_once.press(k);
      when_seen.press(k);
    }
    main_loop_pass(at_once.v);
    main_loop_pass(when_seen.v);
    // Looked at now and then, so that several frames' fields wait between two looks.
    if (pass % 2 == 0) {
      ++looks;
      if (!(at_once.screen == when_seen.screen)) {
        ADD_FAILURE() << "pass " << pass << "\n" << at_once.dump() << when_seen.dump();
        return 0;
      }
      for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c)
          if (!(at_once.cell(r, c) == when_seen.cell(r, c))) {
            ADD_FAILURE() << r << "," << c << " pass " << pass;
            return 0;
          }
    }
  }
  EXPECT_GT(looks, 100);
  EXPECT_TRUE(at_once.screen == when_seen.screen);
  EXPECT_EQ(at_once.read_file("LLA.TXT"), when_seen.read_file("LLA.TXT"));
  return at_once.read_file("LLA.TXT").size();
}

std::string sentence(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return "$" + std::string(body) + "*" + digits + "\r\n";
}

}  // namespace

TEST_P(SeenPainting, EveryLookAtTheScreenMatchesPaintingAtOnce) {
  SimOptions options;
  options.family = GetParam().family;
  options.format = GetParam().format;
  std::vector<uint8_t> bytes = generate_capture_bytes(options, 600);
  std::string capture(bytes.begin(), bytes.end());
  const bool nmea = GetParam().format == SimFormat::Nmea;
  if (GetParam().damaged) damage(capture, nmea);
  EXPECT_GT(compare_playbacks(GetParam().protocol, capture), 10000u);
}

// Sentences whose fields change width between one and the next (tables that grow and shrink,
// channels that lose their SNR, echoes longer than the prompt line, values too wide for their
// field, times and counts left out), in a shuffled order: painting only the latest of each
// still leaves every cell as painting all of them would.
TEST(SeenPainting, NmeaFieldsOfChangingWidthMatchPaintingAtOnce) {
  const std::vector<std::string> tables = {
      "GPGSV,1,1,03,03,45,120,40,05,30,200,35,07,10,300,00",
      "GPGSV,2,1,08,03,45,120,40,05,30,200,35,07,10,300,30,09,,,28",
      "GPGSV,2,2,08,11,05,010,22,13,00,000,00,15,60,045,31,17,20,080,26",
      "GPGSV,1,1,02,03,123.4,120,40,170,30,200,35",
      "GPGSV,1,1,00",
      "GPGSA,A,3,03,05,,,,,,,,,,,2.5,1.3,2.1",
      "GPGSA,A,3,03,05,07,09,11,15,,,,,,,1.9,1.0,1.6",
      "GPGSA,A,2,03,123,,,,,,,,,,,0,0,0",
      "GPXYZ,a long sentence nobody handles, longer than the prompt line shows, and then some",
      "GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
      "GPGGA,000000,4807.038,S,01131.000,W,0,00,0,545.4,M,46.9,M,,",
      "GPGGA,123456.78,9999.000,N,99999.000,E,2,123,99.9,1e9,M,0,M,1234,5678",
      "GPRMC,120001.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
      "GPRMC,120002.00,V,4807.038,N,01131.000,E,1022.4,99999.9,000000,123.1,E",
      "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
      "GPZDA,120003.00,22,12,2026,00,00",
      "GPZDA,120004.00,00,12,2026,00,00",
      "GPGLL,4807.038,N,01131.000,E,120005.00,A",
      "PTQXALT,12.5,M,3.0,M",
  };
  const std::vector<std::string> channels = {
      "PTQXZCH,03,F,05,B,07,F,09,3,11,F,13,0,15,F,17,B,00,0,00,0,00,0,00,0",
      "PTQXZCH,03,B,05,F,07,0,09,F,11,3,13,F,00,0,17,F,19,F,21,4,23,C,25,D",
      "PTQXZCH,123,F,05,F,07,F,09,F,11,F,13,F,15,F,17,F,19,F,21,F,23,F,25,F",
  };
  std::string capture;
  uint32_t seed = 12345;
  auto pick = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 1500; ++i) capture += sentence(tables[pick(tables.size())]);
  for (int i = 0; i < 1500; ++i)
    capture += sentence(pick(3) == 0 ? channels[pick(channels.size())] : tables[pick(tables.size())]);
  EXPECT_GT(compare_playbacks("-C1TN", capture), 0u);
}

// KORVANE navigation and visible satellites messages whose fields change width (time tags of
// 8 to 10 digits, positions, velocities, dilutions and channel levels too wide for their
// fields, a day outside the week, tables that grow and shrink), in a shuffled order.
TEST(SeenPainting, KorvaneFieldsOfChangingWidthMatchPaintingAtOnce) {
  auto navigation = [](int k, uint32_t tag) {
    TestFrame f = navigation_frame(k);
    f.longword(17 + k, tag);
    return f;
  };
  std::vector<TestFrame> frames;
  for (uint32_t tag : {123456u, 99999999u, 100000000u, 4000000000u}) {
    frames.push_back(navigation(0, tag));
    frames.push_back(navigation(2, tag));
  }
  {
    TestFrame f = navigation(0, 5);
    real48(f, 19, 1.5e9);   // ECEF X wider than its field
    real32(f, 28, -250.0);  // east velocity wider than its field
    frames.push_back(f);
  }
  {
    TestFrame f = navigation(2, 77);
    f.word(44 + 2, static_cast<uint16_t>(-20000));  // PDOP below -99.99
    real48(f, 6 + 2, 9.0e5);                         // past the week: no day name
    frames.push_back(f);
  }
  {
    TestFrame f = navigation(0, 1234567890u);
    for (int c = 1; c <= 5; ++c) f.word(46 + 2 * c, 200 << 8);  // levels of three digits
    real48(f, 34, 2.0);   // latitude past 99 degrees
    real32(f, 40, -2.5e6);  // height wider than its field
    frames.push_back(f);
  }
  {
    TestFrame f = navigation(0, 42);
    real48(f, 11, -61.5);  // UTC before midnight
    frames.push_back(f);
  }
  auto visible = [](uint32_t tag, int count, double elevation, int prn) {
    TestFrame f(102, 67);
    f.longword(6, tag).word(12, static_cast<uint16_t>(count));
    for (int j = 0; j < 12; ++j) {
      f.word(13 + 5 * j, static_cast<uint16_t>(prn + j));
      real32(f, 14 + 5 * j, elevation * (j + 1) / 12.0);
      real32(f, 16 + 5 * j, 0.3 * j - 1.0);
    }
    return f;
  };
  frames.push_back(visible(123456u, 12, 1.4, 3));
  frames.push_back(visible(99999999u, 4, 1.2, 90));
  frames.push_back(visible(100000000u, 0, 0.5, 1));
  frames.push_back(visible(7u, 123, -0.6, 1));
  frames.push_back(visible(8u, 9, 2.0, 1));
  frames.push_back(visible(9u, 3, 0.2, 150));
  std::string capture;
  uint32_t seed = 4321;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::vector<uint8_t> bytes = frames[(seed >> 16) % frames.size()].bytes();
    capture.append(bytes.begin(), bytes.end());
  }
  EXPECT_GT(compare_playbacks("-C1KB", capture), 10000u);
}

constexpr auto kTalvex = SimFamily::Talvex;
constexpr auto kKorvane = SimFamily::Korvane;
constexpr auto kBinary = SimFormat::Binary;
constexpr auto kNmea = SimFormat::Nmea;

INSTANTIATE_TEST_SUITE_P(Protocols, SeenPainting,
                         testing::Values(Played{"-C1TB", kTalvex, kBinary},
                                         Played{"-C1TN", kTalvex, kNmea},
                                         Played{"-C1KB", kKorvane, kBinary},
                                         Played{"-C1KN", kKorvane, kNmea},
                                         Played{"-C1TB", kTalvex, kBinary, true},
                                         Played{"-C1TN", kTalvex, kNmea, true},
                                         Played{"-C1KB", kKorvane, kBinary, true},
                                         Played{"-C1KN", kKorvane, kNmea, true}),
                         [](const testing::TestParamInfo<Played>& p) {
                           std::string name = p.param.family == kKorvane ? "Korvane" : "Talvex";
                           name += p.param.format == kNmea ? "Nmea" : "Binary";
                           return p.param.damaged ? name + "Damaged" : name;
                         });
