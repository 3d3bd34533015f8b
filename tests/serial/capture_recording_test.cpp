// Recording the GPS port's traffic: both directions in handling order, the KORVANE NMEA zero
// byte. A failed append is in tests/shell/file_write_watch_test.cpp.
#include "serial/capture_recording.h"

#include <gtest/gtest.h>

#include "console/prompt_line.h"
#include "rig/rig.h"
#include "serial/uart.h"

namespace {

std::FILE* create(Rig& rig, const char* name) { return std::fopen(rig.path(name).c_str(), "wb"); }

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
