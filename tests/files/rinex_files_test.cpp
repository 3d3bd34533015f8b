// The RINEX files themselves: every header line held to the columns and labels of RINEX 3.04,
// epochs and records in their fixed columns, the same files from the X dialog as from the
// batch extraction (no destination question, no LLA header, no summary line), the header's
// position the receiver's last fix, and a clear failure for a capture without 1102.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "../files/rinex_capture.h"
#include "../sim/run_with_receiver.h"
#include "files/rinex_text.h"
#include "sim/sim_options.h"

namespace {

std::string label_of(const std::string& line) {
  std::string l = line.size() > 60 ? line.substr(60) : "";
  while (!l.empty() && l.back() == ' ') l.pop_back();
  return l;
}

// The header lines by label (the first of each), after checking every line's shape.
std::map<std::string, std::string> header_lines(const std::vector<std::string>& lines,
                                                size_t& end) {
  std::map<std::string, std::string> by_label;
  for (end = 0; end < lines.size(); ++end) {
    const std::string& line = lines[end];
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GT(line.size(), 60u) << line;
    by_label.try_emplace(label_of(line), line);
    if (label_of(line) == "END OF HEADER") break;
  }
  EXPECT_LT(end, lines.size()) << "no END OF HEADER";
  return by_label;
}

// A header field: columns `from`-`to` (from 1, inclusive).
std::string cols(const std::string& line, size_t from, size_t to) {
  return line.size() >= to ? line.substr(from - 1, to - from + 1) : std::string{};
}

double number(std::string field) {
  for (char& c : field)
    if (c == 'D') c = 'E';
  return std::stod(field);
}

}  // namespace

TEST(RinexFiles, EveryLineHoldsItsColumnsAndLabels) {
  Rig rig;
  // Long enough for the UTC/ionosphere page, which comes once in 25 frames.
  make_rinex_capture(rig, SimOptions{}, 480);
  ASSERT_EQ(batch_in(rig, {"--xtract=rinex", "cap.dat"}), 0);

  // The observation file's header: the labels of RINEX 3.04, each at column 61.
  const auto obs = lines_of(rig.read_file("RINEX.OBS"));
  size_t end = 0;
  auto h = header_lines(obs, end);
  const std::set<std::string> obs_labels{
      "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "MARKER NAME",          "MARKER TYPE",
      "OBSERVER / AGENCY",    "REC # / TYPE / VERS", "ANT # / TYPE",         "APPROX POSITION XYZ",
      "ANTENNA: DELTA H/E/N", "SYS / # / OBS TYPES", "SIGNAL STRENGTH UNIT", "TIME OF FIRST OBS",
      "SYS / PHASE SHIFT",    "END OF HEADER"};
  for (size_t i = 0; i <= end; ++i) EXPECT_TRUE(obs_labels.count(label_of(obs[i]))) << obs[i];
  for (const std::string& label : obs_labels) EXPECT_TRUE(h.count(label)) << label;
  EXPECT_EQ(label_of(obs[0]), "RINEX VERSION / TYPE");
  // F9.2, 11X, A1 (file type), 19X, A1 (satellite system).
  const std::string& version = h["RINEX VERSION / TYPE"];
  EXPECT_EQ(cols(version, 1, 9), "     3.04");
  EXPECT_EQ(cols(version, 21, 21), "O");
  EXPECT_EQ(cols(version, 41, 41), "G");
  // A1, 2X, I3, then 1X and A3 for each type.
  const std::string& types = h["SYS / # / OBS TYPES"];
  EXPECT_EQ(cols(types, 1, 6), "G    4");
  EXPECT_EQ(cols(types, 7, 22), " C1C L1C D1C S1C");
  // The receiver's texts of 1011 in the second and third A20.
  const std::string& receiver = h["REC # / TYPE / VERS"];
  EXPECT_EQ(cols(receiver, 21, 40), "TALVEX 12 CHANNELS  ");
  EXPECT_EQ(cols(receiver, 41, 60), "SIM 1.00            ");
  // 3F14.4: no fix before the first epoch, so zeros.
  const std::string& xyz = h["APPROX POSITION XYZ"];
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(cols(xyz, 1 + 14 * k, 14 + 14 * k), "        0.0000");
  // 5I6, F13.7, 5X, A3: the first epoch's time in GPS time.
  const std::string& first = h["TIME OF FIRST OBS"];
  EXPECT_EQ(cols(first, 49, 51), "GPS");
  ASSERT_LT(end + 1, obs.size());
  const std::string& epoch = obs[end + 1];
  // A1, 1X, I4, 4(1X, I2.2), F11.7, 2X, I1 (flag), I3 (satellites).
  ASSERT_EQ(epoch.size(), 35u) << epoch;
  EXPECT_EQ(cols(epoch, 1, 2), "> ");
  EXPECT_EQ(std::stoi(cols(epoch, 3, 6)), std::stoi(cols(first, 1, 6)));
  EXPECT_EQ(std::stoi(cols(epoch, 8, 9)), std::stoi(cols(first, 7, 12)));
  EXPECT_EQ(std::stoi(cols(epoch, 11, 12)), std::stoi(cols(first, 13, 18)));
  EXPECT_EQ(std::stoi(cols(epoch, 14, 15)), std::stoi(cols(first, 19, 24)));
  EXPECT_EQ(std::stoi(cols(epoch, 17, 18)), std::stoi(cols(first, 25, 30)));
  EXPECT_DOUBLE_EQ(std::stod(cols(epoch, 19, 29)), std::stod(cols(first, 31, 43)));
  // Power-on at UTC 12:00:00 is GPS 12:00:18; the first channels lock within seconds.
  EXPECT_EQ(cols(epoch, 3, 18), "2024 03 01 12 00");
  EXPECT_GE(std::stod(cols(epoch, 19, 29)), 18.0);
  EXPECT_LE(std::stod(cols(epoch, 19, 29)), 24.0);

  // Every epoch: its count of observation lines, each A1, I2.2 and four F14.3 with their
  // two flag columns.
  for (size_t i = end + 1; i < obs.size();) {
    const std::string& e = obs[i];
    ASSERT_EQ(cols(e, 1, 1), ">") << e;
    EXPECT_EQ(cols(e, 32, 32), "0");
    const int n = std::stoi(cols(e, 33, 35));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 12);
    for (int k = 1; k <= n; ++k) {
      const std::string& o = obs[i + static_cast<size_t>(k)];
      ASSERT_EQ(o.size(), 3u + 3 * 16 + 14) << o;
      EXPECT_EQ(o[0], 'G');
      const int prn = std::stoi(cols(o, 2, 3));
      EXPECT_TRUE(prn >= 1 && prn <= 32) << o;
      const double range = std::stod(cols(o, 4, 17));
      EXPECT_GT(range, 1.9e7) << o;
      EXPECT_LT(range, 2.7e7) << o;
      EXPECT_EQ(o[17], ' ') << "no loss-of-lock flag on the code";
      EXPECT_NE(std::string("123456789").find(o[18]), std::string::npos) << o;
      // Carrier cycles near the range in wavelengths plus the whole cycles of the lock.
      EXPECT_GT(std::stod(cols(o, 20, 33)), range / 0.1904);
      EXPECT_NE(std::string(" 01").find(o[33]), std::string::npos) << o;
      EXPECT_LT(std::fabs(std::stod(cols(o, 36, 49))), 6000.0) << "Doppler, Hz";
      EXPECT_NEAR(std::stod(cols(o, 52, 65)), 42.0, 13.0) << "C/N0";
    }
    i += static_cast<size_t>(n) + 1;
  }

  // The navigation file: its header with the broadcast ionosphere and UTC parameters.
  const auto nav = lines_of(rig.read_file("RINEX.NAV"));
  auto nh = header_lines(nav, end);
  const std::set<std::string> nav_labels{"RINEX VERSION / TYPE", "PGM / RUN BY / DATE",
                                         "IONOSPHERIC CORR",     "TIME SYSTEM CORR",
                                         "LEAP SECONDS",         "END OF HEADER"};
  for (size_t i = 0; i <= end; ++i) EXPECT_TRUE(nav_labels.count(label_of(nav[i]))) << nav[i];
  EXPECT_EQ(cols(nh["RINEX VERSION / TYPE"], 1, 9), "     3.04");
  EXPECT_EQ(cols(nh["RINEX VERSION / TYPE"], 21, 21), "N");
  EXPECT_EQ(cols(nh["RINEX VERSION / TYPE"], 41, 41), "G");
  // A4, 1X, 4D12.4: the simulated broadcast's alpha (12, 1, -1, -1 in units of 2^-30,
  // 2^-27, 2^-24, 2^-24 s) and beta (44, 0, -3, -1 in units of 2^11, 2^14, 2^16, 2^16 s).
  const double alpha[4] = {12 * std::ldexp(1, -30), std::ldexp(1, -27), -std::ldexp(1, -24),
                           -std::ldexp(1, -24)};
  const double beta[4] = {44 * 2048.0, 0.0, -3 * 65536.0, -65536.0};
  int iono_lines = 0;
  for (size_t i = 0; i < end; ++i) {
    if (label_of(nav[i]) != "IONOSPHERIC CORR") continue;
    ++iono_lines;
    const bool is_alpha = cols(nav[i], 1, 5) == "GPSA ";
    EXPECT_TRUE(is_alpha || cols(nav[i], 1, 5) == "GPSB ") << nav[i];
    for (size_t k = 0; k < 4; ++k) {
      const double want = is_alpha ? alpha[k] : beta[k];
      EXPECT_NEAR(number(cols(nav[i], 6 + 12 * k, 17 + 12 * k)), want,
                  std::fabs(want) * 1e-4 + 1e-30)
          << nav[i];
    }
  }
  EXPECT_EQ(iono_lines, 2);
  // A4, 1X, D17.10, D16.9, 1X, I6, 1X, I4: A0 of the simulated broadcast, -9.3e-10 s.
  const std::string& utc = nh["TIME SYSTEM CORR"];
  EXPECT_EQ(cols(utc, 1, 5), "GPUT ");
  EXPECT_NEAR(number(cols(utc, 6, 22)), -9.3e-10, std::ldexp(1, -30));
  EXPECT_EQ(std::stoi(cols(nh["LEAP SECONDS"], 1, 6)), 18);

  // Records: the first line A1, I2.2, 1X, I4, 5(1X, I2.2), 3D19.12, then seven lines of
  // 4X and up to four D19.12.
  int records = 0;
  for (size_t i = end + 1; i < nav.size(); i += 8) {
    ASSERT_LE(i + 7, nav.size() - 1);
    ASSERT_EQ(nav[i].size(), 80u) << nav[i];
    EXPECT_EQ(nav[i][0], 'G');
    EXPECT_EQ(cols(nav[i], 4, 23), " 2024 03 01 13 00 00") << "toc, the middle of the issue";
    for (size_t k = 1; k <= 7; ++k) {
      const std::string& l = nav[i + k];
      EXPECT_EQ(cols(l, 1, 4), "    ") << l;
      EXPECT_EQ(l.size(), k < 7 ? 80u : 42u) << l;
      for (size_t f = 0; 4 + 19 * f < l.size(); ++f)
        EXPECT_EQ(l[4 + 19 * f + 15], 'D') << l;  // the exponent of each D19.12
    }
    // The issue of data (IODE, line 2) and its clock's (IODC, line 7) agree.
    EXPECT_EQ(number(cols(nav[i + 1], 5, 23)), number(cols(nav[i + 6], 62, 80)));
    // sqrt(A) of a GPS orbit, and the week of toe.
    EXPECT_NEAR(number(cols(nav[i + 2], 62, 80)), 5153.65, 0.1);
    EXPECT_EQ(number(cols(nav[i + 5], 43, 61)), 2303.0);
    ++records;
  }
  EXPECT_GE(records, 6);
}

TEST(RinexFiles, TheXDialogWritesTheBatchFilesWithTheLastFixInTheHeader) {
  Rig batch;
  make_rinex_capture(batch, SimOptions{}, 90);
  ASSERT_EQ(batch_in(batch, {"--xtract=RINEX", "cap.dat"}), 0);

  // The same capture played with X answered RINEX before it starts: no destination question.
  Rig rig;
  rig.start({"-D"});
  rig.run();
  rig.write_file("cap.dat", batch.read_file("cap.dat"));
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.press("x");
  rig.answer("rinex");
  rig.run();
  rig.press("p");
  rig.run();
  // Alike but for the line with the files' creation times.
  auto without_dates = [](const std::string& text) {
    std::string out;
    for (const std::string& line : lines_of(text))
      if (label_of(line) != "PGM / RUN BY / DATE") out += line + "\n";
    return out;
  };
  for (const char* file : {"RINEX.OBS", "RINEX.NAV"})
    EXPECT_EQ(without_dates(rig.read_file(file)), without_dates(batch.read_file(file))) << file;
  EXPECT_FALSE(std::filesystem::exists(rig.dir + "/RINEX.TXT"));

  // Started on a live receiver once it navigates, the header holds its last fix.
  Rig live;
  live.start({"-D"});
  live.run();
  SimReceiver sim;
  SimOptions options;
  options.logged = {1102};
  sim_power_on(sim, options);
  run_with_receiver(live, sim, 20);
  live.press("x");
  live.answer("RINEX");
  live.run();
  run_with_receiver(live, sim, 3);
  const SimEpoch last = sim.last_epoch;
  live.press("q");
  live.run();
  const auto obs = lines_of(live.read_file("RINEX.OBS"));
  size_t end = 0;
  auto h = header_lines(obs, end);
  const std::string& xyz = h["APPROX POSITION XYZ"];
  // The fix as the earth-fixed position of a point on the WGS 84 ellipsoid, near enough.
  const double lat = 51.478 * 3.14159265358979 / 180.0;
  const double r = 6378137.0 / std::sqrt(1.0 - 0.00669438 * std::sin(lat) * std::sin(lat));
  EXPECT_NEAR(number(cols(xyz, 1, 14)), (r + 46.0) * std::cos(lat), 2000.0) << xyz;
  EXPECT_NEAR(number(cols(xyz, 15, 28)), 0.0, 2000.0) << xyz;
  EXPECT_NEAR(number(cols(xyz, 29, 42)), (r * (1 - 0.00669438) + 46.0) * std::sin(lat), 2000.0)
      << xyz;
  EXPECT_TRUE(last.have_fix);
}

TEST(RinexFiles, ACaptureWithoutMeasurementsFailsClearly) {
  Rig rig;
  std::vector<uint8_t> bytes = generate_capture_bytes(SimOptions{}, 30);
  rig.write_file("cap.dat", std::string(bytes.begin(), bytes.end()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(batch_in(rig, {"--xtract=RINEX", "cap.dat"}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no message 1102"), std::string::npos) << said;
}

// The epoch and observation lines are put together without printf: they are what printf's
// formats of the RINEX fields give.
TEST(RinexFiles, EpochLinesAreThePrintfFormsOfTheirFields) {
  const double values[] = {0.0,           0.001,         -0.001,     0.5004,
                           -3794.691,     42.0,          9.9996,     20201072.21,
                           133135520.579, 999999999.999, -1234.5678, 25294685.26949};
  std::vector<RinexObservation> obs;
  std::string want;
  for (size_t k = 0; k + 3 < std::size(values); ++k) {
    RinexObservation o{static_cast<uint16_t>(k + 1), values[k], values[k + 1], values[k + 2],
                       std::fabs(values[k + 3]),     k % 2 == 1};
    obs.push_back(o);
    char line[128];
    const int ssi = std::clamp(static_cast<int>(o.cn0_dbhz / 6.0), 1, 9);
    // The strength field has no flags of its own: the line ends with it.
    std::snprintf(line, sizeof line, "G%02u%14.3f %1d%14.3f%1d%1d%14.3f %1d%14.3f\n",
                  static_cast<unsigned>(o.prn), o.pseudo_range_m, ssi, o.carrier_cycles,
                  o.lost_lock ? 1 : 0, ssi, o.doppler_hz, ssi, o.cn0_dbhz);
    want += line;
  }
  GpsCalendar t{2027, 1, 5, 3, 4, 59.0};
  char epoch[64];
  std::snprintf(epoch, sizeof epoch, "> %4d %02d %02d %02d %02d%11.7f  %1d%3d\n", 2027, 1, 5, 3, 4,
                59.0, 0, static_cast<int>(obs.size()));
  EXPECT_EQ(rinex_epoch(t, obs), epoch + want);
}

// Epochs are dated from the GPS week and second: the published dates of the GPS epoch and of
// the two week rollovers, and a receiver's ten-bit week made whole in the window from week
// 2250 (February 2023).
TEST(RinexFiles, EpochsAreDatedFromTheWholeGpsWeek) {
  struct Case {
    int week;
    double seconds;
    GpsCalendar date;
  };
  for (const Case& c :
       {Case{0, 0.0, {1980, 1, 6, 0, 0, 0.0}}, Case{1024, 0.0, {1999, 8, 22, 0, 0, 0.0}},
        Case{2048, 0.0, {2019, 4, 7, 0, 0, 0.0}}, Case{2303, 475218.0, {2024, 3, 1, 12, 0, 18.0}},
        Case{2303, 604799.5, {2024, 3, 2, 23, 59, 59.5}}}) {
    const GpsCalendar t = gps_calendar(c.week, c.seconds);
    EXPECT_EQ(t.year, c.date.year) << c.week;
    EXPECT_EQ(t.month, c.date.month) << c.week;
    EXPECT_EQ(t.day, c.date.day) << c.week;
    EXPECT_EQ(t.hour, c.date.hour) << c.week;
    EXPECT_EQ(t.minute, c.date.minute) << c.week;
    EXPECT_DOUBLE_EQ(t.second, c.date.second) << c.week;
  }
  EXPECT_EQ(full_gps_week(2303 % 1024), 2303);
  EXPECT_EQ(full_gps_week(2250 % 1024), 2250);
  EXPECT_EQ(full_gps_week(2249 % 1024), 3273);
  EXPECT_EQ(full_gps_week(2303), 2303);
}

namespace {

// A playback of a simulated capture without 1102 is loaded and X answered RINEX.
void answer_rinex_on_a_playback(Rig& rig) {
  rig.run();
  std::vector<uint8_t> bytes = generate_capture_bytes(SimOptions{}, 30);
  rig.write_file("cap.dat", std::string(bytes.begin(), bytes.end()));
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.press("x");
  rig.answer("RINEX");
  rig.run();
}

}  // namespace

// Played with X answered RINEX, a capture without 1102 ends with the reason on the prompt line.
TEST(RinexFiles, XOnACaptureWithoutMeasurementsSaysSo) {
  Rig rig;
  rig.start({"-D"});
  answer_rinex_on_a_playback(rig);
  rig.press("p");
  rig.run();
  EXPECT_NE(rig.text(43, 1, 80).find("CLOSING RINEX FILES: NO MESSAGE 1102"), std::string::npos)
      << rig.dump();
  EXPECT_EQ(rig.read_file("RINEX.OBS"), "");
}

// Without -D no 1102 reaches the extraction (the receiver is told to stop sending it), so X
// refuses the answer RINEX at once rather than play the capture to an empty file.
TEST(RinexFiles, XWithoutTheMeasurementPageRefusesRinex) {
  Rig rig;
  rig.start({});
  answer_rinex_on_a_playback(rig);
  EXPECT_NE(rig.text(43, 1, 80).find("RINEX NEEDS MESSAGE 1102: START VESTOR WITH -D!"),
            std::string::npos)
      << rig.dump();
  EXPECT_FALSE(rig.file_exists("RINEX.OBS"));
  EXPECT_FALSE(rig.file_exists("RINEX.NAV"));
}
