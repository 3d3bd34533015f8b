#include "serial/device_notice.h"

#include <algorithm>

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "serial/capture_recording.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr size_t kLineWidth = 78;
// The capture byte count is written on the same row from column 63 while recording or
// playing back, so only the columns before it tell whether the device line is still showing.
constexpr size_t kColumnsBeforeCaptureCount = 62;

std::string port_notice(Vestor& v, PortSlot slot, const SerialPort& p, const char* name) {
  if (!p.open) return {};
  std::string problem = v.host.serial.fault(slot);
  bool answering = v.host.serial.answering(slot);
  if (answering && problem.empty()) return {};
  if (problem.empty()) problem = "not answering";
  std::string device = port_device(v, slot);
  std::string head = std::string(name) + " PORT COM" + std::to_string(p.com) + " ";
  std::string tail = ": " + problem;
  if (head.size() + device.size() + tail.size() > kLineWidth) {
    size_t room = kLineWidth > head.size() + tail.size() + 3
                      ? kLineWidth - head.size() - tail.size() - 3
                      : 0;
    device = "..." + device.substr(device.size() - std::min(room, device.size()));
  }
  std::string line = head + device + tail;
  if (line.size() > kLineWidth) line.resize(kLineWidth);
  return line;
}

}  // namespace

std::string device_notice_text(Vestor& v) {
  std::string line = port_notice(v, PortSlot::Gps, v.serial.gps, "GPS");
  if (line.empty()) line = port_notice(v, PortSlot::Rtcm, v.serial.rtcm, "RTCM");
  return line;
}

void serial_housekeeping(Vestor& v) {
  capture_housekeeping(v);
  // With both ports closed (a playback) there is nothing to report and nothing showing.
  if (!v.serial.gps.open && !v.serial.rtcm.open && v.serial.device_notice.empty()) return;

  std::string line = device_notice_text(v);
  std::string& shown = v.serial.device_notice;
  if (line == shown) return;
  TextScreen& s = v.host.screen;
  int row = s.row();
  int col = s.col();
  // Clear the old line only while it is still the one showing: another message written on
  // the row since then is left alone.
  const size_t compared = std::min(shown.size(), kColumnsBeforeCaptureCount);
  bool ours_showing = !shown.empty() && s.text_at(kSecondPromptRow, 1, static_cast<int>(compared)) ==
                                            shown.substr(0, compared);
  if (ours_showing || !line.empty()) clear_second_prompt_line(v);
  if (!line.empty()) put_text_at(v, line, kSecondPromptRow, 1);
  s.set_position(row, col);
  shown = line;
}
