// The serial devices of the machine, for `vestor --list-ports`: the stable names under
// "serial/by-id" with the device each names, and the ttyUSB, ttyACM and ttyS devices, each
// probed for whether it answers and whether another program holds it.
#pragma once

#include <string>
#include <vector>

enum class DeviceState {
  Free,      // opens as a terminal and nobody holds it
  Held,      // another program has it locked or opened exclusively
  NoAccess,  // this user may not open it
  NoAnswer,  // missing, not a terminal, or a serial port with no hardware behind it
};

// Looks at one device without disturbing it: opened read-only, non-blocking, never as the
// controlling terminal, its line settings left alone; held when a non-blocking exclusive
// flock fails or the device is open exclusively elsewhere.
DeviceState probe_serial_device(const std::string& path);

struct SerialDevice {
  std::string path;                       // as found: "/dev/ttyUSB0"
  std::vector<std::string> stable_names;  // the by-id links that name it
  DeviceState state = DeviceState::NoAnswer;
};

// The devices below `dev_dir` ("/dev" on a running system): every device a by-id link names
// and every ttyUSB* and ttyACM*, whatever its state; ttyS* only when it answers (a PC has
// many ttyS names without a port behind them). Ordered ttyUSB, ttyACM, ttyS, others, by
// number.
std::vector<SerialDevice> scan_serial_devices(const std::string& dev_dir);

// The file a path ends at after every link, or "" when it does not exist.
std::string resolved_path(const std::string& path);
