// Extraction through the rig: the X dialog and its refusals, the header line, toggling, and
// the ends of an extraction with and without the "PERCENT NAV" summary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rig/frames.h"
#include "console/capture_position.h"
#include "rig/rig.h"
#include "shell/xtract.h"

namespace {

// Seven titles divided by tabs, in the order in which expected_line prints its values. The tests
// compare whole files with this text, so every space and tab in it counts.
const std::string kHeader =
    "            Time \t Longitude \t   Latitude \t Altitude \t Delta Lon \t  Delta Lat \t"
    "Delta Alt\n";

// The default length matches the 60 columns that prompt() reads, so a comparison also proves that
// the rest of the prompt line is blank. Text longer than n would be cut.
std::string padded(std::string s, size_t n = 60) {
  s.resize(n, ' ');
  return s;
}

// Starts the program and runs it once, so that each test begins at an idle main loop. The helpers
// put in a key with its answers first and then call run(), which works through them.
struct XtractRig : Rig {
  XtractRig() {
    start();
    run();
  }
  // X with the TALVEX binary answers: line type, remove-sign answer, destination file.
  void open_lla(std::string_view file = "LLA.TXT", std::string_view remove_sign = "n") {
    press("x");
    answer("lla");
    answer(remove_sign);
    answer(file);
    run();
  }
  // Leaves playback on although the file holds nothing; a test presses p to carry it to its end.
  // Any extraction open at this point is closed by the start of the playback.
  void play_empty() {
    write_file("empty.dat", "");
    press("r");
    answer("empty.dat");
    run();
  }
  std::string prompt() { return text(43, 1, 60); }
  std::string status() { return text(40, 63, 14); }
};

}  // namespace

TEST(Xtract, DialogCreatesTheFileWithItsHeader) {
  XtractRig rig;
  // A count other than zero, so that its reset by the dialog can be seen below.
  rig.v.shell.accepted_solutions = 9;
  // The fake clock's slept time accumulates, so pauses are measured as a difference from here.
  double slept = rig.clock.slept();
  rig.press("x");
  rig.answer("lla");
  rig.answer("y");
  rig.press_in_prompt("Enter");  // the offered name, LLA.TXT
  rig.run();
  EXPECT_EQ(rig.prompt(), padded("XTRACT DESTINATION FILE IS LLA.TXT"));
  EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 1.0);
  EXPECT_EQ(rig.status(), "XTRACT ON     ");
  EXPECT_TRUE(rig.v.shell.xtract);
  EXPECT_TRUE(rig.v.shell.remove_sign);
  EXPECT_EQ(rig.v.shell.message_id, "LLA");
  EXPECT_EQ(rig.v.shell.accepted_solutions, 0u);
  ASSERT_NE(rig.v.shell.extraction_file, nullptr);
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
}

TEST(Xtract, OtherLineTypesAskNoSignQuestion) {
  XtractRig rig;
  rig.press("x");
  // The lower-case answer is stored as COV and also gives the offered file name, COV.TXT. The
  // single Enter that follows accepts that name, with no sign question in between.
  rig.answer("cov");
  rig.press_in_prompt("Enter");
  rig.run();
  EXPECT_EQ(rig.v.shell.message_id, "COV");
  EXPECT_EQ(rig.read_file("COV.TXT"), kHeader);
}

TEST(Xtract, InvalidAnswersEndTheDialogAndLeaveNoDefault) {
  struct Case {
    std::vector<const char*> answers;
    const char* message;
  };
  // The first case fails at the line type; the second passes it with LLA and fails at the sign
  // question.
  for (const Case& c : {Case{{"XYZ"}, "INVALID XTRACT DATA ID!"},
                        Case{{"LLA", "maybe"}, "INVALID RESPONSE!"}}) {
    XtractRig rig;
    double slept = rig.clock.slept();
    rig.press("x");
    for (const char* a : c.answers) rig.answer(a);
    rig.run();
    EXPECT_EQ(rig.prompt(), padded(c.message));
    EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 1.5);
    EXPECT_FALSE(rig.v.shell.xtract);
    EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
    // The next X offers nothing for the refused answer: Enter alone cancels there.
    rig.press("x");
    // In the second case the refused question is the sign question, so the line type has to be
    // answered again to get there.
    if (c.answers.size() > 1) rig.answer("lla");
    rig.press_in_prompt("Enter");
    rig.run();
    EXPECT_EQ(rig.v.shell.extraction_file, nullptr) << c.message;
    // An empty queue shows that Enter was taken by the dialog and not left for the main loop.
    EXPECT_EQ(rig.keys.queued(), 0u);
  }
}

TEST(Xtract, CancelledQuestionEndsTheDialog) {
  XtractRig rig;
  rig.press("x");
  rig.press_in_prompt("Esc");
  rig.run();
  // Unlike a refused answer, Esc keeps the line type that was on offer.
  EXPECT_EQ(rig.v.shell.message_id, "LLA");
  EXPECT_FALSE(rig.v.shell.xtract);
  EXPECT_FALSE(rig.file_exists("LLA.TXT"));
}

TEST(Xtract, OutsideTalvexBinaryTheLineTypeIsNotAsked) {
  XtractRig rig;
  rig.v.shell.protocol = KorvaneNmea;
  rig.press("x");
  rig.answer("y");                // the remove-sign question comes first
  rig.press_in_prompt("Enter");   // and LLA.TXT is offered
  rig.run();
  EXPECT_TRUE(rig.v.shell.remove_sign);
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
}

TEST(Xtract, XTogglesWhileTheFileStaysOpen) {
  XtractRig rig;
  rig.open_lla();
  // The same pointer after both toggles proves that the file was neither closed nor opened again.
  // The second x therefore goes straight back to extracting, without the dialog.
  std::FILE* f = rig.v.shell.extraction_file;
  rig.press("x");
  rig.run();
  EXPECT_FALSE(rig.v.shell.xtract);
  EXPECT_EQ(rig.status(), std::string(14, ' '));
  EXPECT_EQ(rig.v.shell.extraction_file, f);
  rig.press("x");
  rig.run();
  EXPECT_TRUE(rig.v.shell.xtract);
  EXPECT_EQ(rig.status(), "XTRACT ON     ");
  EXPECT_EQ(rig.keys.queued(), 0u);
}

TEST(Xtract, FileThatCannotBeCreatedLeavesXtractOnAndAsksAgain) {
  XtractRig rig;
  rig.open_lla("nodir/LLA.TXT");
  EXPECT_EQ(rig.prompt(), padded("COULDN'T OPEN FILE nodir/LLA.TXT!"));
  EXPECT_TRUE(rig.v.shell.xtract);
  EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
  // What decides between dialog and toggle is the open file, not the xtract flag: the flag is
  // still on here, yet x asks every question because extraction_file is null.
  rig.open_lla();  // the whole dialog again
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
}

TEST(Xtract, SummaryPercentageIsWholeNumbers) {
  struct Case {
    uint32_t accepted, total;
    const char* line;
  };
  // The division drops the fraction before printing: 200 / 3 gives 66, shown as 66.000. A total of
  // zero gives 0 instead of dividing. In the last case 50000000 * 100 is 5000000000, more than 32
  // bits hold; a wrapped product would print 14.000.
  for (const Case& c : {Case{3, 4, "\nPERCENT NAV:  75.000\t NAV: 3\t TOTAL: 4\t"},
                        Case{2, 3, "\nPERCENT NAV:  66.000\t NAV: 2\t TOTAL: 3\t"},
                        Case{0, 0, "\nPERCENT NAV:   0.000\t NAV: 0\t TOTAL: 0\t"},
                        Case{50000000, 50000000,
                             "\nPERCENT NAV: 100.000\t NAV: 50000000\t TOTAL: 50000000\t"}})
    EXPECT_EQ(extraction_summary(c.accepted, c.total), c.line);
}

TEST(Xtract, EndOfPlaybackAppendsTheSummaryWithoutBells) {
  XtractRig rig;
  rig.open_lla();
  rig.v.shell.accepted_solutions = 3;
  rig.v.shell.total_solutions = 4;
  // The playback closes this extraction; open a new one for the played file.
  rig.play_empty();
  rig.open_lla("RUN.TXT");
  // Set after the dialog, because opening an extraction resets the accepted count.
  rig.v.shell.accepted_solutions = 3;
  rig.v.shell.total_solutions = 4;
  int bells = rig.screen.bell_count();
  double slept = rig.clock.slept();
  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.read_file("RUN.TXT"), kHeader + "\nPERCENT NAV:  75.000\t NAV: 3\t TOTAL: 4\t");
  EXPECT_EQ(rig.prompt(), padded("CLOSING XTRACT DESTINATION FILE RUN.TXT"));
  EXPECT_EQ(rig.screen.bell_count(), bells + 2);  // the playback file's two only
  EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 2.0);
  EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
  EXPECT_TRUE(rig.v.shell.xtract);  // stays until Q or R
}

TEST(Xtract, StartingAPlaybackClosesTheFileWithoutTheSummary) {
  XtractRig rig;
  rig.open_lla();
  rig.v.shell.accepted_solutions = 1;
  rig.v.shell.total_solutions = 1;
  rig.play_empty();
  EXPECT_EQ(rig.prompt(), padded("CLOSING XTRACT DESTINATION FILE LLA.TXT"));
  EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
  EXPECT_TRUE(rig.v.shell.playback);
  EXPECT_EQ(rig.status(), std::string(14, ' '));  // repainted
}

TEST(Xtract, QDuringPlaybackEndsItWithBellsAndTurnsXtractOff) {
  XtractRig rig;
  // Fifty bytes leave the playback with something still to read when q arrives.
  rig.write_file("cap.dat", std::string(50, '\0'));
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.open_lla();
  rig.v.shell.accepted_solutions = 2;
  rig.v.shell.total_solutions = 3;
  int bells = rig.screen.bell_count();
  rig.press("q");
  rig.run();
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader + "\nPERCENT NAV:  66.000\t NAV: 2\t TOTAL: 3\t");
  EXPECT_EQ(rig.screen.bell_count(), bells + 4);  // playback file, then extraction file
  EXPECT_FALSE(rig.v.shell.xtract);
  EXPECT_FALSE(rig.v.shell.playback);
  // This q ends only the playback; the program keeps running.
  EXPECT_FALSE(rig.v.shell.quit);
}

TEST(Xtract, FastExtractEndsWithoutTheSummary) {
  XtractRig rig;
  rig.write_file("cap.dat", "");
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.open_lla();
  rig.v.bin.fast_extract = true;
  // The flag was set directly, behind the dialog's back. Switching extraction off and on again
  // repaints the status, now with the fast wording.
  rig.press("x");
  rig.press("x");
  rig.run();
  EXPECT_EQ(rig.status(), "FXTRACT ON    ");
  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
  EXPECT_FALSE(rig.v.bin.fast_extract);
}

// The LLA lines of a played-back capture, computed here from the frames fed. Needs the
// navigation pages (message 1000 writes the line); enable it once they are merged.
namespace {

struct NavFix {
  uint32_t seconds, nanoseconds;
  int32_t latitude, longitude, height;  // 1e-8 rad, 1e-8 rad, cm
};

// Builds a message 1000 frame for a fix; words not set here stay zero. The vector starts at word
// 8, so word n is at index n - 8.
std::vector<uint8_t> nav_1000(const NavFix& f, uint32_t tag) {
  std::vector<uint16_t> w(47, 0);  // words 8-54
  // Low half first: 345600 is 0x00054600, so word 15 gets 0x4600 and word 16 gets 0x0005. Negative
  // values arrive cast to unsigned, which keeps their two's complement bits.
  auto put32 = [&w](int word, uint32_t value) {
    w[static_cast<size_t>(word - 8)] = static_cast<uint16_t>(value & 0xFFFF);
    w[static_cast<size_t>(word - 7)] = static_cast<uint16_t>(value >> 16);
  };
  w[12 - 8] = 6;  // satellites used
  w[14 - 8] = 1200;
  put32(15, f.seconds);
  put32(17, f.nanoseconds);
  w[19 - 8] = 14;
  w[20 - 8] = 3;
  w[21 - 8] = 2003;
  put32(27, static_cast<uint32_t>(f.latitude));
  put32(29, static_cast<uint32_t>(f.longitude));
  put32(31, static_cast<uint32_t>(f.height));
  return tagged_frame(1000, tag, w);
}

// GPS time with eight significant digits, the nanoseconds truncated to the last one shown.
double gps_time(uint32_t s, uint32_t ns) {
  int digits = 1;
  for (uint32_t x = s; x >= 10; x /= 10) ++digits;
  uint64_t unit = 1;
  // The unit is 10^(digits + 1) nanoseconds, which leaves 8 - digits decimals. For 345600 s it is
  // 10^7, so 999999999 ns becomes 990000000 and the time 345600.99. For 7 s it is 100, so
  // 123456789 ns gives 7.1234567.
  for (int i = 0; i < digits + 1; ++i) unit *= 10;
  return s + static_cast<double>(ns / unit * unit) * 1e-9;
}

// Turns a fix into metres east, north and up of the reference. The fix's vector from the earth's
// centre is projected on the reference's axes. The reference's own vector has no east or north
// part, so nothing is subtracted there; up loses r0, the radius at the fix's latitude, and rh. A
// fix at the reference itself gives 0, 0 and h - rh.
void local_offsets(double lat, double lon, double h, double rlat, double rlon, double rh,
                   double& east, double& north, double& up) {
  const double rad = 0.017453292522222223, a = 6378137.0, e2 = 0.00669438;
  double pr = rlat * rad, lr = rlon * rad, p = lat * rad, l = lon * rad;
  double r0 = a * std::sqrt(1 - e2 * std::sin(p) * std::sin(p));
  double r = r0 + h;
  double x = r * std::cos(p) * std::cos(l), y = r * std::cos(p) * std::sin(l), z = r * std::sin(p);
  east = -std::sin(lr) * x + std::cos(lr) * y;
  north = -std::sin(pr) * std::cos(lr) * x - std::sin(pr) * std::sin(lr) * y + std::cos(pr) * z;
  up = std::cos(pr) * std::cos(lr) * x + std::cos(pr) * std::sin(lr) * y + std::sin(pr) * z - r0 - rh;
}

// The line printf writes for a fix, with the offsets from the rig's reference position.
std::string expected_line(const Rig& rig, const NavFix& f, bool remove_sign) {
  // The factor is 1e-8 times 180 / pi, so 89012345 becomes about 51.000317 degrees.
  double lat = f.latitude * 5.729577951308232e-7;
  double lon = f.longitude * 5.729577951308232e-7;
  double h = f.height * 0.01;
  double east = 0, north = 0, up = 0;
  local_offsets(lat, lon, h, rig.v.config.reference_latitude, rig.v.config.reference_longitude,
                rig.v.config.reference_height, east, north, up);
  // Comes after the offsets, which need the signed position. Only the printed longitude and
  // latitude lose their sign; height and offsets keep theirs.
  if (remove_sign) {
    lat = std::fabs(lat);
    lon = std::fabs(lon);
  }
  char line[160];
  std::snprintf(line, sizeof line, "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n",
                gps_time(f.seconds, f.nanoseconds), lon, lat, h, east, north, up);
  return line;
}

// Plays the fixes as a capture with an LLA extraction; the file's text.
std::string lla_file_of_playback(XtractRig& rig, const std::vector<NavFix>& fixes,
                                 bool remove_sign) {
  std::string capture;
  for (size_t i = 0; i < fixes.size(); ++i) {
    auto frame = nav_1000(fixes[i], static_cast<uint32_t>(100 + i));
    capture.append(frame.begin(), frame.end());
  }
  rig.write_file("nav.dat", capture);
  // The playback must start before the extraction opens, since starting one closes an open
  // extraction file. No frame is lost in between, because the frames are played only after p.
  rig.press("r");
  rig.answer("nav.dat");
  rig.run();
  rig.open_lla("LLA.TXT", remove_sign ? "y" : "n");
  rig.press("p");
  rig.run();
  return rig.read_file("LLA.TXT");
}

}  // namespace

TEST(Xtract, LlaFileOfAPlaybackMatchesTheFramesFed) {
  // The first fix shows truncation: rounding would carry its time to 345601. The last has
  // one-digit seconds, hence seven decimals, and a negative latitude and height.
  const std::vector<NavFix> fixes{{345600, 999999999, 89012345, -2234567, 4567},
                                  {345601, 123456789, 89012400, -2234500, 4570},
                                  {7, 123456789, -58643062, 263981575, -1250}};
  XtractRig rig;
  std::string expected = kHeader;
  for (const NavFix& f : fixes) expected += expected_line(rig, f, false);
  expected += "\nPERCENT NAV: 100.000\t NAV: 3\t TOTAL: 3\t";
  EXPECT_EQ(lla_file_of_playback(rig, fixes, false), expected);
}

// Lines formatted away from the main loop, many at a time: a playback of more fixes than are
// handed on together, of every sign, keeps their order and printf's text, the signs removed
// when asked.
TEST(Xtract, LongPlaybackLinesMatchPrintfInOrder) {
  std::vector<NavFix> fixes;
  uint32_t x = 12345;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same fixes on every
  // run.
  auto next = [&x] { return x = x * 1103515245u + 12345u; };
  for (uint32_t i = 0; i < 5000; ++i) {
    const uint32_t nanoseconds = next() % 1000000000u;
    // Covers -157079632 to 157079632, a quarter turn either way in 1e-8 rad; the longitude below
    // covers half a turn either way, and the height -1000.00 to 18999.99 m.
    const int32_t latitude = static_cast<int32_t>(next() % 314159265u) - 157079632;
    const int32_t longitude = static_cast<int32_t>(next() % 628318530u) - 314159265;
    const int32_t height = static_cast<int32_t>(next() % 2000000u) - 100000;
    // The seconds rise by one per fix, so a line out of order cannot match.
    fixes.push_back({345600 + i, nanoseconds, latitude, longitude, height});
  }
  for (bool remove_sign : {false, true}) {
    XtractRig rig;
    std::string expected = kHeader;
    for (const NavFix& f : fixes) expected += expected_line(rig, f, remove_sign);
    expected += "\nPERCENT NAV: 100.000\t NAV: 5000\t TOTAL: 5000\t";
    EXPECT_EQ(lla_file_of_playback(rig, fixes, remove_sign), expected) << remove_sign;
  }
}

TEST(Xtract, LinesReachTheFileWhenTheScreenIsPresented) {
  XtractRig rig;
  for (int i = 0; i < 160; ++i) rig.press("=");  // the delay halved down to nothing
  rig.run();
  rig.open_lla();
  rig.feed_gps(nav_1000({345600, 0, 89012345, -2234567, 4567}, 1));
  rig.run();
  // Written, not yet handed to the system: no system call per line.
  EXPECT_EQ(rig.read_file("LLA.TXT"), kHeader);
  // Presenting the screen is the step that hands the buffered line to the system; read_file sees
  // it only afterwards.
  present_screen(rig.v);
  std::string after = rig.read_file("LLA.TXT");
  ASSERT_GT(after.size(), kHeader.size());
  EXPECT_EQ(after.substr(0, kHeader.size()), kHeader);
  // The first newline after the header is also the last character, so there is one line and it is
  // complete.
  EXPECT_EQ(after.find('\n', kHeader.size()), after.size() - 1) << "one whole line";
}
