// A device folder laid out like /dev for the serial device scan: ttyUSB0, ttyACM0 and ttyS1
// are pseudo-terminals that answer, ttyUSB2 and ttyUSB10 are links to nothing (an adapter
// just unplugged), ttyS0 is a plain file (a port name with no hardware behind it), and
// serial/by-id holds stable names for ttyUSB0 and ttyACM0 as udev writes them.
#pragma once

#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/pty_pair.h"

struct FakeDevFolder {
  static constexpr const char* kGpsName = "usb-Acme_GPS_Engine_A1B2C3-if00-port0";
  static constexpr const char* kTimingName = "usb-Acme_Timing_Receiver-if00";

  explicit FakeDevFolder(const std::string& parent) : root(parent + "/dev") {
    namespace fs = std::filesystem;
    fs::create_directories(root + "/serial/by-id");
    fs::create_symlink(usb0.path, root + "/ttyUSB0");
    fs::create_symlink(acm0.path, root + "/ttyACM0");
    fs::create_symlink(s1.path, root + "/ttyS1");
    fs::create_symlink(root + "/gone/ttyUSB2", root + "/ttyUSB2");
    fs::create_symlink(root + "/gone/ttyUSB10", root + "/ttyUSB10");
    std::ofstream(root + "/ttyS0") << "not a serial port";
    fs::create_symlink("../../ttyUSB0", root + "/serial/by-id/" + kGpsName);
    fs::create_symlink("../../ttyACM0", root + "/serial/by-id/" + kTimingName);
  }
  ~FakeDevFolder() {
    if (holder >= 0) ::close(holder);
  }
  FakeDevFolder(const FakeDevFolder&) = delete;
  FakeDevFolder& operator=(const FakeDevFolder&) = delete;

  // Another program takes ttyACM0 the way VESTOR does: an exclusive flock on the device.
  bool hold_acm0() {
    holder = ::open(acm0.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0;
  }

  std::string path(const std::string& name) const { return root + "/" + name; }
  std::string stable(const char* name) const { return root + "/serial/by-id/" + name; }

  std::string root;
  PtyPair usb0, acm0, s1;
  int holder = -1;
};
