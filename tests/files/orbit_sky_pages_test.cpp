// Every protocol's page shows the sky of the orbits: the satellites, elevations and azimuths
// on the data screen of TALVEX binary (1003), TALVEX NMEA and KORVANE NMEA (GSV) and KORVANE
// binary (102) are those an independent solver (rnx2rtkp) works out from the broadcast
// ephemerides of the same simulated sky, at the same second.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../files/rinex_capture.h"
#include "../net/peers.h"
#include "../sim/run_with_receiver.h"

namespace {

struct PageSight {
  double elevation_deg = 0, azimuth_deg = 0;
};

// The satellite table at rows 2-13, columns 46-59: SV, EL and AZI, each angle with its
// degree sign.
std::map<int, PageSight> page_sky(const Rig& rig) {
  std::map<int, PageSight> out;
  for (int row = 2; row <= 13; ++row) {
    const std::string sv = rig.text(row, 46, 2);
    if (sv.find_first_not_of(' ') == std::string::npos) continue;
    out[std::stoi(sv)] = {std::stod(rig.text(row, 48, 6)), std::stod(rig.text(row, 55, 5))};
  }
  return out;
}

double angle_between(double a, double b) {
  const double d = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
  return d;
}

}  // namespace

TEST(OrbitSkyPages, EveryProtocolShowsTheSkyOfTheBroadcastEphemerides) {
  if (find_on_path("rnx2rtkp").empty())
    GTEST_SKIP()
        << "rnx2rtkp is not installed (Debian package rtklib; scripts/setup.sh installs it)";
  constexpr int kSeconds = 60;
  // Power-on at UTC 12:00:00, GPS second of week 475218; the pages show the 60th second.
  constexpr long kShown = 475218 + kSeconds;
  Rig solver;
  make_rinex_capture(solver, SimOptions{}, kSeconds + 1);
  ASSERT_EQ(batch_in(solver, {"--xtract=RINEX", "cap.dat"}), 0);
  std::string errors;
  solve(solver, errors);
  const std::map<int, SolverSight> want = solver_sky(solver, kShown);
  ASSERT_GE(want.size(), 7u);

  for (const ProtocolCase& c : kEveryProtocol) {
    SCOPED_TRACE(c.protocol);
    // The binary pages give tenths of a degree, the sentences whole degrees.
    const double resolution = c.format == SimFormat::Binary ? 0.1 : 1.0;
    Rig rig;
    SimReceiver sim;
    start_with_receiver(rig, sim, c);
    run_with_receiver(rig, sim, kSeconds);
    const std::map<int, PageSight> shown = page_sky(rig);
    EXPECT_EQ(shown.size(), want.size()) << rig.dump();
    for (const auto& [prn, s] : want) {
      ASSERT_TRUE(shown.count(prn)) << "G" << prn << "\n" << rig.dump();
      EXPECT_NEAR(shown.at(prn).elevation_deg, s.elevation_deg, resolution * 0.6 + 0.05)
          << "G" << prn;
      EXPECT_LE(angle_between(shown.at(prn).azimuth_deg, s.azimuth_deg), 0.6 + 0.05) << "G" << prn;
    }
  }
}
