// The serial device scan of --list-ports against a device folder of links and
// pseudo-terminals: which devices are listed, in what order, with which stable names, and
// how each answers the probe.
#include "host/serial_device_scan.h"

#include <gtest/gtest.h>

#include "host/fake_dev_folder.h"
#include "rig/rig.h"

namespace {

TEST(SerialDeviceScan, ListsStableNamesTheirDevicesAndThePortsThatAnswer) {
  Rig rig;
  FakeDevFolder dev(rig.dir);
  ASSERT_TRUE(dev.usb0.ok() && dev.acm0.ok() && dev.s1.ok());
  ASSERT_TRUE(dev.hold_acm0());

  std::vector<SerialDevice> found = scan_serial_devices(dev.root);

  struct Expected {
    const char* name;
    DeviceState state;
    const char* stable;  // nullptr: none
  };
  // USB adapters by number (2 before 10) whether or not they answer, then ACM, then the
  // ttyS ports that answer; ttyS0 is no serial port and is left out.
  const Expected expected[] = {
      {"ttyUSB0", DeviceState::Free, FakeDevFolder::kGpsName},
      {"ttyUSB2", DeviceState::NoAnswer, nullptr},
      {"ttyUSB10", DeviceState::NoAnswer, nullptr},
      {"ttyACM0", DeviceState::Held, FakeDevFolder::kTimingName},
      {"ttyS1", DeviceState::Free, nullptr},
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(found[i].path, dev.path(expected[i].name));
    EXPECT_EQ(found[i].state, expected[i].state);
    if (expected[i].stable == nullptr) {
      EXPECT_TRUE(found[i].stable_names.empty());
    } else {
      EXPECT_EQ(found[i].stable_names, std::vector<std::string>{dev.stable(expected[i].stable)});
    }
  }
}

TEST(SerialDeviceScan, ProbeLeavesTheLineSettingsAndTheLockAsTheyWere) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  EXPECT_EQ(probe_serial_device(pty.path), DeviceState::Free);
  EXPECT_EQ(probe_serial_device(pty.path), DeviceState::Free);  // the probe let its lock go
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(probe_serial_device("/nonexistent/ttyUSB0"), DeviceState::NoAnswer);
}

TEST(SerialDeviceScan, AFolderWithoutDevicesListsNothing) {
  Rig rig;
  EXPECT_TRUE(scan_serial_devices(rig.dir).empty());
  EXPECT_TRUE(scan_serial_devices(rig.dir + "/missing").empty());
}

}  // namespace
