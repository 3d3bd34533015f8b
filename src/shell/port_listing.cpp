/*
 * Builds the text of the port listing: a table of the scanned devices with the COM numbers that
 * lead to them, then the four COM mappings, then an example command. The mapping is loaded first,
 * and its paths are resolved once and compared with each device found. The rows are collected
 * before formatting, because the column widths depend on all of them.
 */
#include "shell/port_listing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/settings_files.h"
#include "host/serial_device_scan.h"
#include "vestor.h"

namespace {

const char* state_text(DeviceState s) {
  switch (s) {
    case DeviceState::Free: return "free";
    case DeviceState::Held: return "held";
    case DeviceState::NoAccess: return "no access";
    case DeviceState::NoAnswer: return "no answer";
  }
  return "";
}

// Whether a COM number's device path names this device: both end at the same file, or, for
// a device that is not there (an unplugged adapter), the path is its name or a stable name.
bool names_device(const std::string& path, const std::string& resolved, const SerialDevice& d) {
  // A COM number without a path matches no device.
  if (path.empty()) return false;
  std::string real = resolved_path(d.path);
  // When the device exists, the resolved files alone decide, so a stable name and a plain device
  // path that end at the same file both match.
  if (!real.empty()) return resolved == real;
  return path == d.path ||
         std::find(d.stable_names.begin(), d.stable_names.end(), path) != d.stable_names.end();
}

struct Row {
  std::string device, com, state, stable;
};

// `width` must be at least the text's length, or the unsigned subtraction wraps; format_rows
// ensures this by measuring the widest cell first. A 10-character text in a 12-wide column gets 4
// spaces.
void pad(std::string& line, const std::string& text, size_t width) {
  line += text;
  line.append(width - text.size() + 2, ' ');
}

std::string format_rows(const std::vector<Row>& rows) {
  size_t w_device = 0, w_com = 0, w_state = 0;
  for (const Row& r : rows) {
    w_device = std::max(w_device, r.device.size());
    w_com = std::max(w_com, r.com.size());
    w_state = std::max(w_state, r.state.size());
  }
  std::string out;
  for (const Row& r : rows) {
    std::string line;
    pad(line, r.device, w_device);
    pad(line, r.com, w_com);
    pad(line, r.state, w_state);
    line += r.stable;
    // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string port_listing(Vestor& v, const std::string& dev_dir) {
  const bool from_file = load_device_mapping(v);
  const std::vector<SerialDevice> devices = scan_serial_devices(dev_dir);
  std::array<std::string, 5> mapped;  // the file each COM number's device ends at
  // Index n is the COM number itself, which leaves element 0 unused.
  for (size_t n = 1; n <= 4; ++n) mapped[n] = resolved_path(v.serial.com_device[n]);

  std::string out;
  if (devices.empty()) {
    out += "No serial devices found in " + dev_dir + ".\n";
  } else {
    // The headings are an ordinary row, so they count towards the column widths.
    std::vector<Row> rows{{"DEVICE", "COM", "STATE", "STABLE NAME"}};
    for (const SerialDevice& d : devices) {
      std::string com;
      for (size_t n = 1; n <= 4; ++n) {
        if (!names_device(v.serial.com_device[n], mapped[n], d)) continue;
        // Several COM numbers may lead to one device: 1 and 2 together give "COM1,2".
        com += (com.empty() ? "COM" : ",") + std::to_string(n);
      }
      Row row{d.path, com.empty() ? "-" : com, state_text(d.state),
              d.stable_names.empty() ? "-" : d.stable_names[0]};
      rows.push_back(row);
      // Further stable names get rows of their own, with the first three cells empty so that they
      // line up under the first name.
      for (size_t i = 1; i < d.stable_names.size(); ++i) rows.push_back({"", "", "", d.stable_names[i]});
    }
    out += format_rows(rows);
  }

  out += from_file ? "\nCOM numbers in vestor.ini:\n" : "\nCOM numbers (defaults; no vestor.ini here):\n";
  for (size_t n = 1; n <= 4; ++n) {
    out += "  COM" + std::to_string(n) + "  " + v.serial.com_device[n];
    if (mapped[n].empty()) out += "  (not present)";
    out += "\n";
  }
  // The placeholder stays when no device has a stable name; otherwise the first one in scan order
  // is used.
  std::string example = "/dev/serial/by-id/NAME";
  for (const SerialDevice& d : devices) {
    if (d.stable_names.empty()) continue;
    example = d.stable_names[0];
    break;
  }
  out += "Map a receiver by its stable name, which stays the same when adapters are replugged:\n"
         "  vestor --com1=" + example + "\n";
  return out;
}
