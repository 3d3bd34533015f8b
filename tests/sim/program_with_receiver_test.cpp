// The program against the simulated receiver in the rig, for a simulated minute: what the
// user sees of a navigating receiver.
#include <gtest/gtest.h>

#include "rig/rig.h"
#include "sim/receiver_sim.h"

namespace {

// One simulated second at a time: the receiver's output into the GPS port, the program's
// passes, the program's bytes back to the receiver, and the rig's clock moved on.
void run_with_receiver(Rig& rig, SimReceiver& sim, int seconds) {
  std::vector<uint8_t> out;
  for (int s = 0; s < seconds; ++s) {
    out.clear();
    sim_step_to(sim, sim.now + 1.0, out);
    rig.feed_gps(out);
    rig.run();
    std::vector<uint8_t> sent = rig.take_sent_gps();
    sim_receive(sim, sent);
    rig.clock.advance(1.0);
  }
}

}  // namespace

TEST(ProgramWithReceiver, ShowsANavigatingReceiverAndCountsItsMessages) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB"}), 0);
  rig.run();
  SimReceiver sim;
  sim_power_on(sim, SimOptions{});
  run_with_receiver(rig, sim, 60);
  EXPECT_EQ(rig.text(1, 7, 5), "  NAV") << rig.dump();
  EXPECT_EQ(rig.text(14, 6, 5), " N51\xF8") << rig.dump();
  EXPECT_EQ(rig.text(15, 6, 4), "W  0") << rig.dump();
  int sats = std::stoi(rig.text(1, 21, 4));
  EXPECT_GE(sats, 8);
  EXPECT_LE(sats, 10);
  EXPECT_NE(rig.text(28, 1, 20).find_first_not_of(' '), std::string::npos) << "channel table";

  rig.press("n");  // the counter table in place of the menu
  rig.run();
  run_with_receiver(rig, sim, 5);
  bool found = false;
  for (int row = 3; row <= 41; ++row) {
    if (rig.text(row, 62, 5) != "1000 ") continue;
    found = true;
    EXPECT_EQ(std::stoul(rig.text(row, 68, 11)), 65u) << rig.dump();
  }
  EXPECT_TRUE(found) << rig.dump();
}
