// The simulated satellites' navigation message: a capture of the simulator logging 1102 for
// one full cycle of the almanac pages, played back into an SVD report, holds every tracked
// satellite's orbit, the almanacs of the 31 satellites (none for 32) and the UTC parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../files/svd_report_reading.h"
#include "rig/rig.h"
#include "sim/nav_message_sim.h"
#include "sim/receiver_sim.h"

TEST(SimNavMessage, AReportFromTheSimulatorHoldsItsOrbits) {
  SimReceiver sim;
  sim_power_on(sim, SimOptions{});
  for (size_t i = 0; i < kSimLoggedMessages.size(); ++i)
    sim.logs[i].on = kSimLoggedMessages[i] == 1102;
  std::vector<uint8_t> bytes;
  sim_step_to(sim, 640.0, bytes);  // 25 frames of 25 seconds, and a little

  Rig rig;
  rig.start({"-D"});
  rig.run();
  rig.write_file("sim.dat", std::string(bytes.begin(), bytes.end()));
  rig.press("r");
  rig.answer("sim.dat");
  rig.run();
  rig.press("x");
  for (const char* a : {"svd", "all", "y", "SIM.TXT"}) rig.answer(a);
  rig.run();
  rig.press("p");
  rig.run();

  const std::string report = rig.read_file("SIM.TXT");
  auto s = sections(report);
  const double pi = 3.14159265358979323846;
  // The capture lies in one two-hour issue of the ephemerides.
  const double gps = kSimDefaultStartUnix - 315964800.0 + 18.0;
  int tracked = 0;
  for (const SimTrack& track : sim.tracks) {
    // A satellite needs a whole frame of subframes 1-3 (30 s) in its channel.
    if (track.prn == 0 || track.assigned_at > 600.0) continue;
    ++tracked;
    const uint16_t prn = track.prn;
    const SimOrbit o = sim_orbit(prn, gps);
    char title[32];
    std::snprintf(title, sizeof title, "Ephemeris Data for SV %02u", prn);
    ASSERT_TRUE(s.count(title)) << title << "\n" << report;
    const auto& e = s[title];
    expect_near(e, "Mean Anomaly", o.m0, pi * std::ldexp(1, -31));
    expect_near(e, "Eccentricity", o.e, std::ldexp(1, -33));
    expect_near(e, "Square Root of the Semi-Major Axis", o.sqrt_a, std::ldexp(1, -19));
    expect_near(e, "Inclination Angle", o.i0, pi * std::ldexp(1, -31));
    expect_near(e, "Rate of Inclination Angle", o.idot, pi * std::ldexp(1, -43));
    expect_near(e, "Ephemeris Reference Time", o.toe, 16);
    expect_near(e, "Issue of Data,Clock", o.iod, 0);
  }
  EXPECT_GE(tracked, 6);
  for (unsigned sv = 1; sv <= 32; ++sv) {
    char title[32];
    std::snprintf(title, sizeof title, "Almanac Data for SV %02u", sv);
    if (sv == 32) {
      EXPECT_FALSE(s.count(title)) << "the constellation has 31 satellites";
      continue;
    }
    ASSERT_TRUE(s.count(title)) << title;
    const SimOrbit o = sim_orbit(static_cast<uint16_t>(sv), gps);
    expect_near(s[title], "Eccentricity", o.e, std::ldexp(1, -21));
    expect_near(s[title], "Mean Anomaly", o.m0, pi * std::ldexp(1, -23));
  }
  ASSERT_TRUE(s.count("UTC Data"));
  expect_near(s["UTC Data"], "A0", -9.3e-10, std::ldexp(1, -30));
  expect_near(s["UTC Data"], "Delta tLS", 18, 0);
}
