// The program against the simulated receiver in the rig, for a simulated minute: what the
// user sees of a navigating receiver.
#include <gtest/gtest.h>

#include "binproto/frame_send.h"
#include "counters/counter_lists.h"
#include "rig/rig.h"
#include "sim/receiver_sim.h"
#include "sim/run_with_receiver.h"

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
  // The satellites of the orbits above the mask: 7-12 at any hour.
  EXPECT_GE(sats, 7);
  EXPECT_LE(sats, 12);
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

namespace {

// The program sends one TALVEX frame from its outgoing buffer, as its command dialogs do.
void send_frame(Rig& rig, uint16_t number, uint16_t flags, std::vector<uint16_t> data) {
  auto& f = rig.v.bin.out_frame;
  f.fill(0);
  f[0] = 0x81FF;
  f[1] = number;
  f[2] = static_cast<uint16_t>(data.size());
  f[3] = flags;
  for (size_t i = 0; i < data.size(); ++i) f[5 + i] = data[i];
  send_binary_message(rig.v);
}

uint32_t counted(Rig& rig, int number) { return *talvex_counter(rig.v.display, number); }

struct NavigatingReceiver : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(rig.start({"-C1TB"}), 0);
    rig.run();
    sim_power_on(sim, SimOptions{});
    run_with_receiver(rig, sim, 10);
    ASSERT_EQ(rig.text(1, 7, 5), "  NAV") << rig.dump();
  }
  Rig rig;
  SimReceiver sim;
};

}  // namespace

TEST_F(NavigatingReceiver, QueryIsAcknowledgedAndAnswered) {
  const uint32_t before = counted(rig, 1012);
  send_frame(rig, 1012, 0x0F00, {});
  EXPECT_EQ(rig.text(20, 70, 9), "1012 QERY");
  run_with_receiver(rig, sim, 2);  // the receiver reads it, then answers in the next second
  EXPECT_EQ(rig.text(20, 70, 9), "1012  ACK");
  EXPECT_EQ(counted(rig, 1012), before + 1);
}

TEST_F(NavigatingReceiver, LogRequestsStartAndStopMessages) {
  // Connect 1011 with timing: trigger 0, offset 0, every 2 seconds.
  send_frame(rig, 1011, 0x6700, {0, 0, 2});
  run_with_receiver(rig, sim, 2);
  EXPECT_EQ(rig.text(20, 70, 9), "1011  ACK");
  const uint32_t ident = counted(rig, 1011);
  run_with_receiver(rig, sim, 10);
  EXPECT_EQ(counted(rig, 1011), ident + 5);

  send_frame(rig, 1000, 0x8700, {});  // disconnect the navigation solution
  run_with_receiver(rig, sim, 2);
  const uint32_t nav = counted(rig, 1000);
  run_with_receiver(rig, sim, 5);
  EXPECT_EQ(counted(rig, 1000), nav);
  EXPECT_GT(counted(rig, 1002), 0u);  // the others go on
}

// A position initialisation typed into F2 moves the receiver: its next fix is shown there.
TEST(ProgramWithReceiver, PositionInitialisationShowsInTheNextFix) {
  for (const ProtocolCase& c : kEveryProtocol) {
    SCOPED_TRACE(c.protocol);
    Rig rig;
    SimReceiver sim;
    start_with_receiver(rig, sim, c);
    run_with_receiver(rig, sim, 10);
    ASSERT_EQ(rig.text(14, 6, 4), " N51") << rig.dump();
    rig.press("F2");
    for (const char* answer : {"-33.5", "151.25", "100", "0", "0", "0"}) rig.answer(answer);
    // Half a world away the receiver finds the satellites of that sky first: a second's search.
    run_with_receiver(rig, sim, 3);
    EXPECT_EQ(rig.text(14, 6, 4), " S33") << rig.dump();
    EXPECT_NE(rig.text(15, 5, 6).find("E151"), std::string::npos) << rig.dump();
  }
}
