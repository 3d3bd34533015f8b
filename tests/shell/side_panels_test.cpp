// The panels beside the screen on a larger terminal: each protocol's satellites at their
// place in the sky plot and with bars of the length their signal gives, a fix offset in its
// cell of the scatter, the 80 x 43 screen untouched by them, the V key, the raw byte view,
// shrinking and growing the terminal, and the scatter following a step back in playback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "console/capture_position.h"
#include "korvane/korvane_frames.h"
#include "nmea/nmea_test_sentences.h"
#include "rig/rig.h"
#include "rig/test_frame.h"
#include "shell/side_panels.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Sat {
  int prn;
  double azimuth, elevation;  // degrees
  int level;                  // C/N0 dB-Hz, or the protocol's signal level
  bool used;
};

// Three satellites away from the plot's centre and from each other.
const std::vector<Sat> kSky = {
    {5, 90.0, 0.0, 45, true},
    {12, 180.0, 30.0, 30, false},
    {20, 315.0, 60.0, 52, true},
};

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

struct PanelRig : Rig {
  explicit PanelRig(std::vector<std::string> args, int rows = 50, int cols = 160) {
    presenter.size = {rows, cols};
    start(std::move(args));
    settle();  // the GPS port opens on the first pass
  }
  // Runs the passes, then presents the screen as the main loop does once a pass is idle,
  // a second later: the panels paint new satellites and fixes a few times a second.
  void settle() {
    run();
    clock.advance(1.0);
    present_screen(v);
  }
  void key(std::string_view name) {
    press(name);
    settle();
  }
  void feed(const std::vector<uint8_t>& bytes) {
    feed_gps(bytes);
    settle();
  }
  void feed(const std::string& text) { feed(std::vector<uint8_t>(text.begin(), text.end())); }
  char32_t at(int r, int c) const { return screen.side().at(r, c).ch; }
  // The side area's text of a row from a column to the terminal's right edge.
  std::string side_text(int r, int from, int len = 1000) const {
    std::string s;
    for (int c = from; c < from + len && c <= screen.side().cols(); ++c) s += utf8(at(r, c));
    return s;
  }
  // The first cell right of or below the screen where a text starts; {0, 0} when none does.
  std::pair<int, int> find(const std::string& text) const {
    const SideArea& a = screen.side();
    for (int r = 1; r <= a.rows(); ++r)
      for (int c = 1; c <= a.cols(); ++c) {
        if (!a.holds(r, c)) continue;
        if (side_text(r, c, static_cast<int>(text.size())).rfind(text, 0) == 0) return {r, c};
      }
    return {0, 0};
  }
  std::string side_dump() const {
    std::string s;
    for (int r = 1; r <= screen.side().rows(); ++r)
      s += side_text(r, r <= kScreenRows ? kScreenCols + 1 : 1) + "\n";
    return s;
  }
};

// The sky plot's cell of a satellite, from the plot's title cell: the centre '+' and the 'N'
// above it give the radius, then the polar place (north up, east right, a cell twice as tall
// as wide).
void expect_in_sky(const PanelRig& rig, const Sat& s) {
  auto [top, left] = rig.find("SKY");
  ASSERT_NE(top, 0) << rig.side_dump();
  int centre_row = 0, centre_col = 0;
  for (int r = top + 1; r < top + 40 && centre_row == 0; ++r)
    for (int c = left; c < left + 60; ++c)
      if (rig.at(r, c) == U'+') {
        centre_row = r;
        centre_col = c;
        break;
      }
  ASSERT_NE(centre_row, 0) << rig.side_dump();
  int radius = 0;
  for (int r = centre_row - 1; r > top; --r)
    if (rig.at(r, centre_col) == U'N') radius = centre_row - r;
  ASSERT_GT(radius, 2);
  const double d = (90.0 - s.elevation) / 90.0;
  const double a = s.azimuth * kPi / 180.0;
  const int row = centre_row - static_cast<int>(std::lround(d * radius * std::cos(a)));
  const int col = centre_col + static_cast<int>(std::lround(2.0 * d * radius * std::sin(a)));
  EXPECT_EQ(rig.at(row, col), s.used ? U'\u25CF' : U'\u25CB')
      << "satellite " << s.prn << "\n" << rig.side_dump();
  EXPECT_EQ(rig.side_text(row, col + 1, static_cast<int>(std::to_string(s.prn).size())),
            std::to_string(s.prn));
}

// The bar of a satellite: its row starts with the number and the used mark, the bar from the
// sixth column holds round(level x width x 8 / full) eighths of a cell.
void expect_bar(const PanelRig& rig, const Sat& s, int full_level) {
  char label[8];
  std::snprintf(label, sizeof label, "%3d%c", s.prn, s.used ? '*' : ' ');
  auto [title_row, left] = rig.find("SIGNAL");
  ASSERT_NE(title_row, 0) << rig.side_dump();
  int row = 0;
  for (int r = title_row + 1; r < title_row + 20; ++r)
    if (rig.side_text(r, left, 4) == label) row = r;
  ASSERT_NE(row, 0) << "satellite " << s.prn << "\n" << rig.side_dump();
  // The panel reaches the terminal's right edge (160): the level in its last three columns.
  const int width = (160 - left + 1) - 9;
  char value[8];
  std::snprintf(value, sizeof value, "%3d", s.level);
  EXPECT_EQ(rig.side_text(row, 158, 3), value);
  long eighths = 0;
  for (int c = left + 5; c < left + 5 + width; ++c) {
    char32_t ch = rig.at(row, c);
    if (ch == U'\u2588') eighths += 8;
    else if (ch >= U'\u2589' && ch <= U'\u258F') eighths += U'\u2590' - ch;
  }
  EXPECT_EQ(eighths, std::lround(static_cast<double>(s.level) * width * 8 / full_level))
      << "satellite " << s.prn;
}

// --- TALVEX binary: 1003 for the places, 1002 for the signals ---

std::vector<uint8_t> talvex_sky_frames() {
  TestFrame f1003(1003, 45);
  f1003.word(14, static_cast<int>(kSky.size()));
  for (size_t k = 0; k < kSky.size(); ++k) {
    double az = kSky[k].azimuth > 180 ? kSky[k].azimuth - 360 : kSky[k].azimuth;
    f1003.word(15 + 3 * static_cast<int>(k), kSky[k].prn)
        .word(16 + 3 * static_cast<int>(k), std::lround(az * kPi / 180 * 1e4))
        .word(17 + 3 * static_cast<int>(k), std::lround(kSky[k].elevation * kPi / 180 * 1e4));
  }
  TestFrame f1002(1002, 45);
  for (size_t k = 0; k < kSky.size(); ++k) {
    // Status bit 0: used in the solution; bit 2: tracked.
    f1002.word(15 + 3 * static_cast<int>(k), kSky[k].used ? 0x0005 : 0x0004)
        .word(16 + 3 * static_cast<int>(k), kSky[k].prn)
        .word(17 + 3 * static_cast<int>(k), kSky[k].level);
  }
  std::vector<uint8_t> bytes = f1003.bytes();
  std::vector<uint8_t> more = f1002.bytes();
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

TEST(SidePanels, TalvexSatellitesTakeTheirSkyCellAndBarLength) {
  PanelRig rig({"-C1TB"});
  rig.feed(talvex_sky_frames());
  for (const Sat& s : kSky) {
    expect_in_sky(rig, s);
    expect_bar(rig, s, 60);
  }
}

// --- NMEA: GSV for places and signals, GSA for the used satellites ---

std::string gsv(const std::string& talker, const std::vector<Sat>& sats) {
  std::string body = talker + "GSV,1,1," + std::to_string(sats.size());
  for (const Sat& s : sats) {
    char group[40];
    std::snprintf(group, sizeof group, ",%02d,%02.0f,%03.0f,%02d", s.prn, s.elevation, s.azimuth,
                  s.level);
    body += group;
  }
  return nmea(body);
}

std::string gsa(const std::string& talker, const std::vector<Sat>& sats) {
  std::string body = talker + "GSA,A,3";
  int n = 0;
  for (const Sat& s : sats)
    if (s.used) {
      body += "," + std::to_string(s.prn);
      ++n;
    }
  for (; n < 12; ++n) body += ",";
  return nmea(body + ",1.8,1.0,1.5");
}

TEST(SidePanels, NmeaSatellitesTakeTheirSkyCellAndBarLength) {
  for (const char* protocol : {"-C1TN", "-C1KN"}) {
    SCOPED_TRACE(protocol);
    PanelRig rig({protocol});
    rig.feed(gsa("GP", kSky) + gsv("GP", kSky));
    for (const Sat& s : kSky) {
      expect_in_sky(rig, s);
      expect_bar(rig, s, 60);
    }
  }
}

// With the receiver's channel table (PTQXZCH) the bars are its channels': a satellite on no
// channel, or on one whose status has no signal (bit 2 clear), has none.
TEST(SidePanels, NmeaChannelTableGivesTheBars) {
  PanelRig rig({"-C1TN"});
  rig.feed(gsa("GP", kSky) + gsv("GP", kSky) + nmea("PTQXZCH,5,F,20,B"));
  expect_bar(rig, kSky[0], 60);
  auto [title_row, left] = rig.find("SIGNAL");
  ASSERT_NE(title_row, 0);
  EXPECT_EQ(rig.side_text(title_row + 2, left, 4), "    ") << rig.side_dump();
  for (const Sat& s : kSky) expect_in_sky(rig, s);
}

// The relaxed reading: a GLONASS satellite numbered above 32 is drawn, and the used satellites
// of the epoch are those of both its GSA sentences.
TEST(SidePanels, RelaxedNmeaDrawsSatellitesAbove32UsedInAnyGsaOfTheEpoch) {
  PanelRig rig({"-C1TN", "--nmea-relaxed"});
  const std::vector<Sat> glonass = {{70, 45.0, 45.0, 41, true}, {75, 270.0, 10.0, 22, false}};
  const std::string gga = nmea("GNGGA,123520,5128.676,N,00000.087,W,1,04,0.9,45.9,M,0.0,M,,");
  rig.feed(gga + gsa("GN", kSky) + gsa("GN", glonass) + gsv("GP", kSky) + gsv("GL", glonass));
  for (const Sat& s : kSky) expect_in_sky(rig, s);
  for (const Sat& s : glonass) {
    expect_in_sky(rig, s);
    expect_bar(rig, s, 60);
  }
}

// --- KORVANE binary: 102 for the places, the navigation message's channels for the signals ---

TEST(SidePanels, KorvaneSatellitesTakeTheirSkyCellAndBarLength) {
  PanelRig rig({"-C1KB"});
  TestFrame f102(102, 67);
  f102.word(12, static_cast<int>(kSky.size()));
  for (size_t j = 0; j < kSky.size(); ++j) {
    const int w = 13 + 5 * static_cast<int>(j);
    f102.word(w, kSky[j].prn);
    real32(f102, w + 1, kSky[j].elevation * kPi / 180);
    real32(f102, w + 3, kSky[j].azimuth * kPi / 180);
  }
  // Navigation message 153 (k = 2), no fix status: the channels' satellites are only tracked.
  const int k = 2;
  TestFrame f153(153, 64);
  for (int c = 1; c <= 5; ++c) {
    const Sat* s = c <= static_cast<int>(kSky.size()) ? &kSky[static_cast<size_t>(c - 1)] : nullptr;
    f153.word(45 + k + 2 * c, s ? s->prn : 0).word(46 + k + 2 * c, s ? s->level << 8 : 0);
  }
  std::vector<uint8_t> bytes = f102.bytes();
  std::vector<uint8_t> more = f153.bytes();
  bytes.insert(bytes.end(), more.begin(), more.end());
  rig.feed(bytes);
  for (Sat s : kSky) {
    s.used = false;  // no fix
    expect_in_sky(rig, s);
    expect_bar(rig, s, 63);
  }
}

// --- The fix scatter ---

// A GGA at an offset north of the default reference position (51.4779280 N, 0.0014540 W), on a
// sphere of the equatorial radius: close enough for a cell of metres.
std::string gga_north_of_reference(double metres) {
  const double latitude = 51.4779280 + metres / 6378137.0 * 180.0 / kPi;
  const double minutes = (latitude - 51.0) * 60.0;
  char body[96];
  std::snprintf(body, sizeof body, "GPGGA,123520,51%08.5f,N,00000.08724,W,1,08,0.9,45.9,M,0.0,M,,",
                minutes);
  return nmea(body);
}

TEST(SidePanels, ScatterPlacesAKnownOffsetInItsCell) {
  PanelRig rig({"-C1TN"});
  // 30 m north: the smallest 1-2-5 scale holding it is 50 m.
  rig.feed(gga_north_of_reference(30.0));
  auto [top, left] = rig.find("FIX SCATTER");
  ASSERT_NE(top, 0) << rig.side_dump();
  EXPECT_EQ(rig.side_text(top + 1, left, 15), "+-50 m  CEP50 0");
  // The reference '+' in the plot's centre cell: column P + 1, row P / 2 + 1 of the plot.
  int plus_row = 0, plus_col = 0;
  for (int r = top + 2; r <= 50 && plus_row == 0; ++r)
    for (int c = left; c <= 160; ++c)
      if (rig.at(r, c) == U'+') {
        plus_row = r;
        plus_col = c;
        break;
      }
  ASSERT_NE(plus_row, 0) << rig.side_dump();
  const int p = plus_col - left;
  ASSERT_EQ(plus_row, top + 2 + p / 2);
  const int y = 2 * p - static_cast<int>(std::lround(30.0 / 50.0 * (2 * p - 1)));
  EXPECT_EQ(rig.at(top + 2 + y / 4, left + p), U'\u25C6') << rig.side_dump();
}

TEST(SidePanels, ScatterFollowsAStepBackInPlayback) {
  PanelRig rig({"-C1TN"});
  std::string capture;
  for (double m : {10.0, 20.0, 30.0}) capture += gga_north_of_reference(m);
  rig.write_file("cap.nmea", capture);
  rig.press("r");
  rig.answer("cap.nmea");
  rig.settle();
  for (int i = 0; i < 3; ++i) rig.key(".");
  auto [top, left] = rig.find("FIX SCATTER");
  ASSERT_NE(top, 0) << rig.side_dump();
  EXPECT_EQ(rig.side_text(top, left, 21), "FIX SCATTER  3 fixes ");
  // The first step back shows the last sentence again: its fix is taken off and noted anew.
  rig.key(",");
  EXPECT_EQ(rig.side_text(top, left, 21), "FIX SCATTER  3 fixes ");
  // The next shows the second sentence: the third fix goes, the second stays once.
  rig.key(",");
  EXPECT_EQ(rig.side_text(top, left, 21), "FIX SCATTER  2 fixes ");
  rig.key(",");
  EXPECT_EQ(rig.side_text(top, left, 21), "FIX SCATTER  1 fixes ");
}

// Messages change the panels only when the screen is presented, and a fast stream's new
// satellites at most once in the repaint interval.
TEST(SidePanels, PaintedWhenPresentedNotPerMessage) {
  PanelRig rig({"-C1TB"});
  rig.feed(talvex_sky_frames());
  const std::string before = rig.side_dump();
  TestFrame f1003(1003, 45);
  f1003.word(14, 1).word(15, 7).word(16, 0).word(17, 7000);
  rig.feed_gps(f1003.bytes());
  rig.run();
  EXPECT_EQ(rig.side_dump(), before);  // decoded, not presented
  rig.clock.advance(0.1);
  present_screen(rig.v);
  EXPECT_EQ(rig.side_dump(), before);  // presented within the interval
  rig.clock.advance(kPanelRepaintSeconds);
  present_screen(rig.v);
  EXPECT_NE(rig.side_dump(), before);
  expect_in_sky(rig, {7, 0.0, 7000 * 180.0 / kPi * 1e-4, 0, false});
}

// --- The screen, the key and the size ---

// The 80 x 43 screen holds the same cells whether the panels are drawn or not.
TEST(SidePanels, ScreenIsTheSameCellByCellWithAndWithoutPanels) {
  PanelRig large({"-C1TB"});
  PanelRig plain({"-C1TB"}, 43, 80);
  large.feed(talvex_sky_frames());
  plain.feed(talvex_sky_frames());
  ASSERT_NE(large.find("SKY").first, 0);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      ASSERT_EQ(large.cell(r, c), plain.cell(r, c)) << "row " << r << " column " << c;
  large.key("v");
  EXPECT_EQ(large.find("SKY").first, 0);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      ASSERT_EQ(large.cell(r, c), plain.cell(r, c)) << "row " << r << " column " << c;
}

TEST(SidePanels, VHidesAndShowsThemAndTheRawByteViewStartsHidden) {
  PanelRig rig({"-C1TB"});
  rig.feed(talvex_sky_frames());
  EXPECT_NE(rig.find("SKY").first, 0);
  EXPECT_NE(rig.find("V hide").first, 0);  // the sky plot names its key
  rig.key("v");
  EXPECT_EQ(rig.find("SKY").first, 0);
  EXPECT_EQ(rig.row(43).find("UNIDENTIFIED"), std::string::npos);
  rig.key("v");
  EXPECT_NE(rig.find("SKY").first, 0);
  rig.key("t");  // raw byte view
  EXPECT_EQ(rig.find("SKY").first, 0);
  rig.key("v");
  EXPECT_NE(rig.find("SKY").first, 0);
  rig.key("t");  // back to the data screen, where they were shown
  EXPECT_NE(rig.find("SKY").first, 0);
}

// Right of the screen from 132 columns, below it from 70 rows, nowhere on a smaller terminal;
// shrinking takes every panel cell away and growing back draws them again.
TEST(SidePanels, SizeRulesAndRepaintOnShrinkAndGrow) {
  struct Case {
    int rows, cols;
    bool right, below;
  };
  const Case cases[] = {{43, 131, false, false}, {43, 132, true, false}, {69, 80, false, false},
                        {70, 80, false, true},   {50, 160, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.rows) + " x " + std::to_string(k.cols));
    PanelRig rig({"-C1TB"}, k.rows, k.cols);
    rig.feed(talvex_sky_frames());
    auto [row, col] = rig.find("SKY");
    EXPECT_EQ(row != 0 && col > kScreenCols, k.right) << rig.side_dump();
    EXPECT_EQ(row > kScreenRows, k.below) << rig.side_dump();
  }
  PanelRig rig({"-C1TB"});
  rig.feed(talvex_sky_frames());
  rig.presenter.size = {43, 100};
  rig.key("c");
  for (int r = 1; r <= 43; ++r)
    for (int c = 81; c <= 100; ++c) ASSERT_EQ(rig.at(r, c), U' ') << r << ", " << c;
  rig.presenter.size = {50, 160};
  rig.key("c");
  EXPECT_NE(rig.find("SKY").first, 0);
}

}  // namespace
