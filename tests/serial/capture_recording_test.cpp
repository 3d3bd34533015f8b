// Recording the GPS port's traffic: both directions in handling order, the KORVANE NMEA zero
// byte. A failed append is in tests/shell/file_write_watch_test.cpp.
#include "serial/capture_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "console/capture_position.h"
#include "console/prompt_line.h"
#include "rig/rig.h"
#include "serial/uart.h"

namespace {

std::FILE* create(Rig& rig, const char* name) { return std::fopen(rig.path(name).c_str(), "wb"); }

// The disk the capture file is synced to: the size the file had at each sync.
std::mutex g_synced_lock;
std::vector<long> g_synced;

int recording_sync(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  std::lock_guard<std::mutex> hold(g_synced_lock);
  g_synced.push_back(static_cast<long>(st.st_size));
  return 0;
}

// Waits (a few seconds at most) until a sync has seen the file at `size` bytes.
bool synced_at(long size) {
  for (int i = 0; i < 5000; ++i) {
    {
      std::lock_guard<std::mutex> hold(g_synced_lock);
      if (std::find(g_synced.begin(), g_synced.end(), size) != g_synced.end()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace

TEST(CaptureRecording, HoldsReceivedAndSentBytesInHandlingOrder) {
  Rig rig;
  open_gps_port(rig.v);
  rig.feed_gps({0x01});  // before recording: not in the file
  start_recording(rig.v, create(rig, "run.cap"));
  ASSERT_TRUE(rig.v.shell.recording);
  rig.feed_gps({0xFF, 0x81});
  send_byte(rig.v, 0x10);
  send_byte(rig.v, 0x00);
  rig.feed_gps({0x00, 0x20});
  send_byte(rig.v, 0x30);
  rig.serial.set_missing(PortSlot::Gps, true);
  send_byte(rig.v, 0x99);  // not sent, so not recorded
  stop_recording(rig.v);
  EXPECT_FALSE(rig.v.shell.recording);
  EXPECT_EQ(rig.v.shell.capture_file, nullptr);
  rig.serial.set_missing(PortSlot::Gps, false);
  rig.feed_gps({0x40});
  send_byte(rig.v, 0x41);
  EXPECT_EQ(rig.read_file("run.cap"), std::string("\xFF\x81\x10\x00\x00\x20\x30", 7));
}

TEST(CaptureRecording, KorvaneNmeaLeavesReceivedZeroBytesOut) {
  struct Case {
    ProtocolMode protocol;
    std::string expected;
  } cases[] = {
      {KorvaneNmea, std::string("$G\x00", 3)},
      {TalvexNmea, std::string("$\x00G\x00", 4)},
      {KorvaneBinary, std::string("$\x00G\x00", 4)},
      {TalvexBinary, std::string("$\x00G\x00", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    Rig rig;
    rig.v.shell.protocol = c.protocol;
    open_gps_port(rig.v);
    start_recording(rig.v, create(rig, "nmea.cap"));
    rig.feed_gps({'$', 0x00, 'G'});
    send_byte(rig.v, 0x00);  // sent zero bytes are always recorded
    stop_recording(rig.v);
    EXPECT_EQ(rig.read_file("nmea.cap"), c.expected);
  }
  // A protocol switch while recording takes effect from the next pass.
  Rig rig;
  open_gps_port(rig.v);
  start_recording(rig.v, create(rig, "switch.cap"));
  rig.feed_gps({0x00});
  rig.v.shell.protocol = KorvaneNmea;
  serial_housekeeping(rig.v);
  rig.feed_gps({0x00, 'A'});
  stop_recording(rig.v);
  EXPECT_EQ(rig.read_file("switch.cap"), std::string("\x00" "A", 2));
}

// Each beat that hands the recording to the system also has it put on the disk, so that a
// pulled power cord loses about as little as a killed program.
TEST(CaptureRecording, EachBeatPutsWhatItHandedOnTheDisk) {
  Rig rig;
  rig.v.serial.capture.sync.set_call(recording_sync);
  ASSERT_EQ(rig.start({"-Rbeat.cap"}), 0);
  rig.run();
  rig.feed_gps(std::vector<uint8_t>(700, 0x5A));
  rig.run();
  present_screen(rig.v);  // the beat: the bytes handed to the system, and the sync asked for
  EXPECT_TRUE(synced_at(700));
  rig.feed_gps(std::vector<uint8_t>(300, 0xA5));
  rig.run();
  present_screen(rig.v);
  EXPECT_TRUE(synced_at(1000));
  // A beat with nothing new asks for no sync.
  const size_t syncs_seen = [] {
    std::lock_guard<std::mutex> hold(g_synced_lock);
    return g_synced.size();
  }();
  present_screen(rig.v);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard<std::mutex> hold(g_synced_lock);
    EXPECT_EQ(g_synced.size(), syncs_seen);
  }
  const unsigned before = rig.v.serial.capture.sync.syncs();
  stop_recording(rig.v);
  EXPECT_EQ(rig.v.serial.capture.sync.syncs(), before + 1) << "one more at the close";
  EXPECT_EQ(rig.read_file("beat.cap").size(), 1000u);
}
