// The receiver watchdog on the fake clock: Alt+W, the countdown at row 16 column 40 and the one
// restart command it sends when navigation does not come back.
#include "shell/watchdog.h"

#include <gtest/gtest.h>

#include "counters/counter_lists.h"
#include "display/nav_test_frames.h"
#include "rig/frames.h"

namespace {

struct WatchdogRig : Rig {
  WatchdogRig() {
    start();
    run();
    take_sent_gps();
  }
  void receive(const TestFrame& f) {
    feed_gps(f.bytes());
    run();
  }
  void navigating() {
    receive(frame_1000().word(Words1000::kInvalidBits, 0).word(Words1000::kTypeBits, 0x0001));
  }
  void acquiring() { receive(frame_1000().word(Words1000::kInvalidBits, 0x001F)); }
  void no_channels() {
    TestFrame f = frame_1002();
    for (int c = 0; c < 12; ++c) f.word(Words1002::channel(c) + Words1002::kStatus, 0);
    receive(f);
  }
  // A pass shows the countdown its previous pass left: two passes show the current one.
  void wait(double seconds) {
    clock.advance(seconds);
    run();
    run();
  }
  void lose_navigation() {
    navigating();
    receive(frame_1002());
    no_channels();
    acquiring();
    wait(0.0);  // the countdown's first step sets its deadline
  }
  std::string countdown() { return text(16, 40, 2); }
  void switch_on(const char* timeout) {
    press("M-w");
    answer(timeout);
    run();
  }
};

const std::vector<uint8_t> kRestart = encode_binary_frame(1303, 0x0700, std::vector<uint16_t>{0, 0});

}  // namespace

TEST(Watchdog, LostNavigationCountsDownAndSendsOneRestart) {
  WatchdogRig rig;
  rig.v.bin.options.m1303 = {1, 1, 1, 1};  // left by an earlier reset: the watchdog sends a plain one
  rig.switch_on("5");
  EXPECT_EQ(rig.countdown(), "05");
  rig.lose_navigation();
  EXPECT_EQ(rig.v.watchdog.state, 3);
  rig.wait(2.2);
  EXPECT_EQ(rig.countdown(), "02");
  EXPECT_TRUE(rig.take_sent_gps().empty());
  rig.wait(3.0);
  EXPECT_EQ(rig.take_sent_gps(), kRestart);
  EXPECT_EQ(rig.text(43, 1, 19), "RESTARTING RECEIVER");
  EXPECT_EQ(*talvex_counter(rig.v.display, 1303), 1u);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1000), 0u);  // cleared by the restart
  EXPECT_DOUBLE_EQ(rig.v.shell.run_start_time, rig.clock.wall_seconds() - 1.0);
  EXPECT_EQ(rig.v.watchdog.state, 0);
  EXPECT_EQ(rig.countdown(), "05");
  // Still acquiring: the watchdog waits for navigation again and sends nothing more.
  rig.no_channels();
  rig.acquiring();
  rig.wait(30.0);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}

TEST(Watchdog, NavigationBackDuringTheCountdownSendsNothing) {
  WatchdogRig rig;
  rig.switch_on("5");
  rig.lose_navigation();
  rig.wait(2.0);
  rig.navigating();
  rig.wait(0.0);
  EXPECT_EQ(rig.v.watchdog.state, 1);
  EXPECT_EQ(rig.countdown(), "05");
  rig.wait(10.0);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}

TEST(Watchdog, ChannelsStillTrackingAfterLosingNavigationReturnToWaiting) {
  WatchdogRig rig;
  rig.switch_on("5");
  rig.navigating();
  rig.receive(frame_1002());
  rig.acquiring();
  rig.wait(0.0);
  EXPECT_EQ(rig.v.watchdog.state, 0);
  rig.wait(10.0);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}

TEST(Watchdog, CancelledTimeoutLeavesItOffAndAltWSwitchesItOff) {
  WatchdogRig rig;
  rig.press("M-w");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_FALSE(rig.v.watchdog.enabled);
  EXPECT_EQ(rig.countdown(), "  ");

  rig.switch_on("45");
  EXPECT_TRUE(rig.v.watchdog.enabled);
  EXPECT_EQ(rig.text(16, 36, 6), "    45");
  rig.press("M-w");
  rig.run();
  EXPECT_FALSE(rig.v.watchdog.enabled);
  EXPECT_EQ(rig.text(16, 36, 6), "      ");
}

TEST(Watchdog, OnlyInTalvexBinary) {
  WatchdogRig rig;
  rig.v.shell.protocol = TalvexNmea;
  rig.press("M-w");
  rig.run();
  EXPECT_FALSE(rig.v.watchdog.enabled);
  EXPECT_EQ(rig.text(43, 1, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
}
