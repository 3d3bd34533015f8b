// The simulated satellites' navigation message: a capture of the simulator logging 1102 for
// one full cycle of the almanac pages, played back into an SVD report, holds every tracked
// satellite's orbit, all 32 almanacs and the UTC parameters.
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
  // With 1102 the sole message switched on, the capture holds nothing else from which the report
  // could take its values.
  for (size_t i = 0; i < kSimLoggedMessages.size(); ++i)
    sim.logs[i].on = kSimLoggedMessages[i] == 1102;
  std::vector<uint8_t> bytes;
  // 25 frames of 25 seconds make 625 seconds, so 640 leaves 15 to spare for the start.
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
  ASSERT_GT(sim.sky.count, 0);
  for (int k = 0; k < sim.sky.count; ++k) {
    const uint16_t prn = sim.sky.sats[static_cast<size_t>(k)].prn;
    const SimOrbit o = sim_orbit(prn);
    char title[32];
    std::snprintf(title, sizeof title, "Ephemeris Data for SV %02u", prn);
    // The map is read with s[title] below, which would quietly create an empty section for a
    // missing title, so its presence is asserted first.
    ASSERT_TRUE(s.count(title)) << title << "\n" << report;
    const auto& e = s[title];
    // The tolerances are one step of the field's last bit in the GPS message. Angles are sent in
    // semicircles, so their step is multiplied by pi to get radians: 2^-31 semicircles for the
    // mean anomaly. The reference time is sent in units of 2^4 = 16 seconds.
    expect_near(e, "Mean Anomaly", o.m0, pi * std::ldexp(1, -31));
    expect_near(e, "Eccentricity", o.e, std::ldexp(1, -33));
    expect_near(e, "Square Root of the Semi-Major Axis", o.sqrt_a, std::ldexp(1, -19));
    expect_near(e, "Inclination Angle", o.i0, pi * std::ldexp(1, -31));
    expect_near(e, "Rate of Inclination Angle", o.idot, pi * std::ldexp(1, -43));
    expect_near(e, "Ephemeris Reference Time", o.toe, 16);
    expect_near(e, "Issue of Data,Clock", o.iod, 0);
  }
  // The almanac covers satellites 1 to 32 whether tracked or not. Its fields are shorter than the
  // ephemeris ones, hence the coarser steps of 2^-21 and 2^-23.
  for (unsigned sv = 1; sv <= 32; ++sv) {
    char title[32];
    std::snprintf(title, sizeof title, "Almanac Data for SV %02u", sv);
    ASSERT_TRUE(s.count(title)) << title;
    expect_near(s[title], "Eccentricity", sim_orbit(static_cast<uint16_t>(sv)).e, std::ldexp(1, -21));
    expect_near(s[title], "Mean Anomaly", sim_orbit(static_cast<uint16_t>(sv)).m0,
                pi * std::ldexp(1, -23));
  }
  ASSERT_TRUE(s.count("UTC Data"));
  // A0 is sent in steps of 2^-30, about 9.31e-10, so the expected value is about one step below
  // zero. The leap seconds are a whole number and must match exactly.
  expect_near(s["UTC Data"], "A0", -9.3e-10, std::ldexp(1, -30));
  expect_near(s["UTC Data"], "Delta tLS", 18, 0);
}
