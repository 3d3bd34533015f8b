// The RINEX files of simulated captures solved by an independent GNSS solver (rnx2rtkp of the
// rtklib package, single-point, broadcast ionosphere, Saastamoinen troposphere, 5 degree
// mask): without the simulator's noise every epoch lies within 0.5 m of the true track, also
// across a change of the ephemerides' issue of data and with satellites rising and setting;
// with its noise 95 % of the epochs lie within 5 m across and 10 m up of the receiver's own
// solution (1000). The solver reports no error for either file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "../files/rinex_capture.h"
#include "../net/peers.h"
#include "../sim/sim_frames.h"
#include "sim/sim_options.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Metres north, east and up from a to b, through the WGS 84 radii of curvature at a.
std::array<double, 3> offset(const Place& a, const Place& b) {
  const double e2 = 0.00669437999014, s = std::sin(a.latitude_deg * kDeg);
  const double w = 1.0 - e2 * s * s;
  const double meridian = 6378137.0 * (1.0 - e2) / (w * std::sqrt(w));
  const double normal = 6378137.0 / std::sqrt(w);
  return {(b.latitude_deg - a.latitude_deg) * kDeg * meridian,
          (b.longitude_deg - a.longitude_deg) * kDeg * normal * std::cos(a.latitude_deg * kDeg),
          b.height_m - a.height_m};
}

std::map<long, Place> truth_of(const Rig& rig) {
  std::map<long, Place> out;
  for (const std::string& line : lines_of(rig.read_file("truth.txt"))) {
    unsigned week = 0, tow = 0;
    Place p;
    if (std::sscanf(line.c_str(), "%u %u %lf %lf %lf", &week, &tow, &p.latitude_deg,
                    &p.longitude_deg, &p.height_m) == 5)
      out[tow] = p;
  }
  return out;
}

// Epochs with the four satellites a position needs (the count in columns 33-35).
int solvable_epochs(const std::string& obs) {
  int n = 0;
  for (const std::string& line : lines_of(obs))
    n += line.size() >= 35 && line[0] == '>' && std::stoi(line.substr(32, 3)) >= 4;
  return n;
}

class RinexSolution : public ::testing::Test {
 protected:
  void SetUp() override {
    if (find_on_path("rnx2rtkp").empty())
      GTEST_SKIP() << "rnx2rtkp is not installed (Debian package rtklib; scripts/setup.sh "
                      "installs it)";
  }
};

}  // namespace

TEST_F(RinexSolution, WithoutNoiseEveryEpochIsOnTheTrueTrack) {
  Rig rig;
  SimOptions options;
  options.measurement_noise = false;
  // Ten minutes before the two-hour issue of the ephemerides changes (GPS 14:00, 18 s of
  // leap seconds after the default power-on at UTC 12:00:00), and ten minutes after.
  options.start_unix_seconds = kSimDefaultStartUnix + 2 * 3600 - 18 - 600;
  make_rinex_capture(rig, options, 1200);
  ASSERT_EQ(batch_in(rig, {"--xtract=RINEX", "cap.dat"}), 0);
  const std::string obs = rig.read_file("RINEX.OBS");
  const std::string nav = rig.read_file("RINEX.NAV");

  // The capture crosses a new issue of data: some satellite has two ephemeris records.
  std::map<std::string, std::set<std::string>> issues;
  const auto nav_lines = lines_of(nav);
  for (size_t i = 0; i + 1 < nav_lines.size(); ++i)
    if (nav_lines[i].size() == 80 && nav_lines[i][0] == 'G')
      issues[nav_lines[i].substr(0, 3)].insert(nav_lines[i + 1].substr(4, 19));
  size_t most = 0;
  for (const auto& [sv, iodes] : issues) most = std::max(most, iodes.size());
  EXPECT_EQ(most, 2u) << nav;
  // And satellites rise and set in it: some appear after the first minute, some are gone
  // before the last.
  std::map<std::string, std::pair<int, int>> seen;  // first and last epoch
  int epoch = 0;
  for (const std::string& line : lines_of(obs)) {
    if (!line.empty() && line[0] == '>') ++epoch;
    if (line.size() > 3 && line[0] == 'G' && epoch > 0) {
      auto [it, fresh] = seen.try_emplace(line.substr(0, 3), epoch, epoch);
      it->second.second = epoch;
    }
  }
  bool rose = false, set = false;
  for (const auto& [sv, span] : seen) {
    rose |= span.first > 60;
    set |= span.second < epoch - 60;
  }
  EXPECT_TRUE(rose);
  EXPECT_TRUE(set);
  // A satellite's first epoch carries the loss-of-lock flag on its phase, the others not; its
  // Doppler is minus the pseudo-range's rate in wavelengths (positive while it approaches).
  std::map<std::string, std::pair<int, double>> last;  // epoch and pseudo-range
  epoch = 0;
  int rates = 0;
  for (const std::string& line : lines_of(obs)) {
    if (!line.empty() && line[0] == '>') ++epoch;
    if (line.size() != 65 || line[0] != 'G') continue;
    const std::string sv = line.substr(0, 3);
    const double range = std::stod(line.substr(3, 14));
    const double doppler = std::stod(line.substr(35, 14));
    const auto before = last.find(sv);
    const bool fresh = before == last.end() || before->second.first != epoch - 1;
    EXPECT_EQ(line[33], fresh ? '1' : '0') << line;
    // The receiver's clock, kept within a millisecond, jumps now and then: not a rate.
    if (!fresh && std::fabs(range - before->second.second) < 5000.0) {
      EXPECT_NEAR(doppler, -(range - before->second.second) / (299792458.0 / 1575.42e6), 2.0)
          << line;
      ++rates;
    }
    last[sv] = {epoch, range};
  }
  EXPECT_GT(rates, 5000);

  std::string errors;
  const std::map<long, Place> solved = solve(rig, errors);
  EXPECT_EQ(errors, "");
  const std::map<long, Place> truth = truth_of(rig);
  EXPECT_EQ(solved.size(), static_cast<size_t>(solvable_epochs(obs)));
  double worst = 0;
  for (const auto& [tow, p] : solved) {
    ASSERT_TRUE(truth.count(tow)) << tow;
    const auto d = offset(truth.at(tow), p);
    worst = std::max(worst, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
  }
  EXPECT_LT(worst, 0.5);
  RecordProperty("worst_metres", std::to_string(worst));
}

TEST_F(RinexSolution, WithNoiseTheSolutionsAgreeWithTheReceiversOwn) {
  Rig rig;
  // Years from the constellation's reference epoch (February 2024) and past a ten-bit week
  // boundary: UTC 2031-06-01 12:00:00.
  SimOptions options;
  options.start_unix_seconds = 1938081600.0;
  make_rinex_capture(rig, options, 900);
  ASSERT_EQ(batch_in(rig, {"--xtract=RINEX", "cap.dat"}), 0);
  std::string errors;
  const std::map<long, Place> solved = solve(rig, errors);
  EXPECT_EQ(errors, "");
  ASSERT_GT(solved.size(), 800u);

  // The receiver's 1000 positions, read from the capture's frames.
  const std::string capture = rig.read_file("cap.dat");
  std::map<long, Place> reported;
  for (const ReadFrame& f :
       frames_numbered(read_all_frames({capture.begin(), capture.end()}), 1000)) {
    if (word(f, 10) != 0) continue;  // no fix
    reported[uword32(f, 15)] = {sword32(f, 27) * 1e-8 / kDeg, sword32(f, 29) * 1e-8 / kDeg,
                                sword32(f, 31) * 0.01};
  }
  size_t compared = 0, within = 0;
  for (const auto& [tow, p] : solved) {
    if (!reported.count(tow)) continue;
    ++compared;
    const auto d = offset(reported.at(tow), p);
    within += std::hypot(d[0], d[1]) <= 5.0 && std::fabs(d[2]) <= 10.0;
  }
  ASSERT_GT(compared, 800u);
  EXPECT_GE(static_cast<double>(within), 0.95 * static_cast<double>(compared))
      << within << " of " << compared;
  RecordProperty("within", std::to_string(within) + " of " + std::to_string(compared));
}
