/*
 * Builds the device list from two sources that meet in device_entry, which keeps one entry per
 * path: the by-id links are read first, then the names in the device folder. A ttyS name is probed
 * during the folder walk, because its state decides whether it is listed; every other entry is
 * probed once afterwards. The finished list is sorted by family, number and path.
 */
#include "host/serial_device_scan.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/device_lock.h"

namespace fs = std::filesystem;

namespace {

// The position here is also the rank in the sorted list, and the size of the array stands for "no
// family".
constexpr std::array<std::string_view, 3> kFamilies{"ttyUSB", "ttyACM", "ttyS"};

// The prefix must be followed by digits and nothing else: "ttyS0" gives 2, while "ttyS" and
// "ttySAC0" give kFamilies.size().
size_t family_of(std::string_view name) {
  for (size_t i = 0; i < kFamilies.size(); ++i) {
    std::string_view f = kFamilies[i];
    if (name.size() > f.size() && name.substr(0, f.size()) == f &&
        name.find_first_not_of("0123456789", f.size()) == std::string_view::npos)
      return i;
  }
  return kFamilies.size();
}

// Sorts ttyUSB2 before ttyUSB10, and the families in their order.
bool device_order(const SerialDevice& a, const SerialDevice& b) {
  std::string na = fs::path(a.path).filename().string();
  std::string nb = fs::path(b.path).filename().string();
  size_t fa = family_of(na), fb = family_of(nb);
  if (fa != fb) return fa < fb;
  if (fa < kFamilies.size()) {
    long ia = std::strtol(na.c_str() + kFamilies[fa].size(), nullptr, 10);
    long ib = std::strtol(nb.c_str() + kFamilies[fb].size(), nullptr, 10);
    if (ia != ib) return ia < ib;
  }
  // Reached by names outside the families and by equal numbers, such as "ttyS1" and "ttyS01"; the
  // path then keeps the order definite.
  return a.path < b.path;
}

// The reference lasts only until the next new entry, since push_back may move the vector's
// elements; callers use it within one statement.
SerialDevice& device_entry(std::vector<SerialDevice>& devices, const std::string& path) {
  for (SerialDevice& d : devices)
    if (d.path == path) return d;
  devices.push_back(SerialDevice{path, {}, DeviceState::NoAnswer});
  return devices.back();
}

// The device a by-id link names, written from the link's folder as the link reads
// ("../../ttyUSB0" in "/dev/serial/by-id" is "/dev/ttyUSB0").
std::string link_target(const fs::path& link) {
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  // A link that cannot be read stands for itself, so it still gets an entry.
  if (ec) return link.string();
  if (target.is_relative()) target = link.parent_path() / target;
  // Folding ".." away as text gives the same spelling as the folder walk, so link and device share
  // one entry.
  return target.lexically_normal().string();
}

void add_stable_names(std::vector<SerialDevice>& devices, const fs::path& by_id) {
  std::error_code ec;
  std::vector<fs::path> links;
  // With no such folder the error code leaves the iterator at its end, and no names are added.
  for (const fs::directory_entry& e : fs::directory_iterator(by_id, ec)) links.push_back(e.path());
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links)
    device_entry(devices, link_target(link)).stable_names.push_back(link.string());
}

}  // namespace

DeviceState probe_serial_device(const std::string& path) {
  // Without O_NONBLOCK the open could wait for a carrier signal on the line.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) return DeviceState::Held;
    if (errno == EACCES || errno == EPERM) return DeviceState::NoAccess;
    return DeviceState::NoAnswer;
  }
  DeviceState state = DeviceState::Free;
  termios settings{};
  // Fails for anything that is not a terminal, such as a regular file.
  if (::tcgetattr(fd, &settings) != 0) state = DeviceState::NoAnswer;
#ifdef TIOCGSERIAL
  // A ttyS node can open and answer tcgetattr with no port behind it; the driver then reports
  // PORT_UNKNOWN. A driver that refuses this request leaves the state as it is.
  serial_struct info{};
  if (state == DeviceState::Free && ::ioctl(fd, TIOCGSERIAL, &info) == 0 &&
      info.type == PORT_UNKNOWN)
    state = DeviceState::NoAnswer;
#endif
  if (state == DeviceState::Free && descriptor_finds_device_held(fd)) state = DeviceState::Held;
  ::close(fd);
  return state;
}

std::vector<SerialDevice> scan_serial_devices(const std::string& dev_dir) {
  std::vector<SerialDevice> devices;
  fs::path dir(dev_dir);
  // Must come before the walk: a ttyS device that a link names is kept below even when it does not
  // answer.
  add_stable_names(devices, dir / "serial" / "by-id");
  std::vector<std::string> probed;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    size_t family = family_of(name);
    if (family == kFamilies.size()) continue;
    if (kFamilies[family] != "ttyS") {
      device_entry(devices, e.path().string());
      continue;
    }
    DeviceState state = probe_serial_device(e.path().string());
    bool named = std::any_of(devices.begin(), devices.end(),
                             [&](const SerialDevice& d) { return d.path == e.path().string(); });
    if (!named && state != DeviceState::Free && state != DeviceState::Held) continue;
    device_entry(devices, e.path().string()).state = state;
    // Remembered so that the loop below does not probe the device a second time.
    probed.push_back(e.path().string());
  }
  for (SerialDevice& d : devices)
    if (std::find(probed.begin(), probed.end(), d.path) == probed.end())
      d.state = probe_serial_device(d.path);
  std::sort(devices.begin(), devices.end(), device_order);
  return devices;
}

std::string resolved_path(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::canonical(path, ec);
  return ec ? std::string() : p.string();
}
