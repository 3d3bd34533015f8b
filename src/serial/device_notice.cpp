#include "serial/device_notice.h"

#include <algorithm>

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/startup_notices.h"
#include "serial/capture_recording.h"
#include "serial/rtcm_source.h"
#include "serial/uart.h"
#include "serial/uart_config.h"
#include "vestor.h"

namespace {

constexpr size_t kLineWidth = 78;
// The capture byte count is written on the same row from column 63 while recording or
// playing back, so only the columns before it tell whether the device line is still showing.
constexpr size_t kColumnsBeforeCaptureCount = 62;

// "GPS PORT COM1 DEVICE" with ": problem" when there is one, the device path shortened from its
// start so that the whole line fits.
std::string device_line(Vestor& v, PortSlot slot, const SerialPort& p, const char* name,
                        const std::string& problem) {
  std::string device = port_device(v, slot);
  std::string head = std::string(name) + " PORT COM" + std::to_string(p.com) + " ";
  if (slot == PortSlot::Rtcm && rtcm_source_is_network(v)) {
    // A network source is named by its address alone, never with its user or password.
    device = source_address(v.net.rtcm_source);
    head = std::string(name) + " ";
  }
  std::string tail = problem.empty() ? std::string() : ": " + problem;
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

// The speed the device runs at when it cannot take the port's baud rate; 0 when it can.
uint32_t substitute_speed(Vestor& v, const SerialPort& p) {
  uint32_t line = line_settings_from_uart(p.uart).baud;
  uint32_t runs = v.host.serial.speed_for(line);
  return runs == line ? 0 : runs;
}

// What is wrong with a port, or empty: an open port whose device is missing, failing or
// running at another speed than asked, or a port waiting to open on a COM number that names no
// device (COM 0 is the way to say "no port" and is not reported).
std::string port_problem(Vestor& v, PortSlot slot, const SerialPort& p, const char* name,
                         bool open_requested) {
  // A port settings dialog left with Esc keeps the GPS port closed: the data stops.
  if (slot == PortSlot::Gps && !p.open && !open_requested && !v.shell.playback)
    return "GPS PORT CLOSED: ANSWER ALT+F1 OR ALT+I TO OPEN IT";
  if (!p.open) {
    if (!open_requested || v.shell.playback || p.com == 0 || com_base_address(p.com) != 0)
      return {};
    std::string text = uart_refusal_message(name, p, kUartNoPort);
    if (!text.empty() && text.back() == '\a') text.pop_back();  // said here without a bell
    return text + " (COM1-COM4)";
  }
  std::string problem = v.host.serial.fault(slot);
  bool answering = v.host.serial.answering(slot);
  if (problem.empty() && !answering) problem = "not answering";
  // A network source has no line rate.
  if (problem.empty() && !(slot == PortSlot::Rtcm && rtcm_source_is_network(v))) {
    if (uint32_t runs = substitute_speed(v, p); runs != 0)
      problem = "baud rate " + std::to_string(p.baud) + " not available, running at " +
                std::to_string(runs);
  }
  return problem.empty() ? std::string() : device_line(v, slot, p, name, problem);
}

// The line and whether it reports a problem (else it only names the GPS port's device).
std::string notice(Vestor& v, bool& problem) {
  std::string line = port_problem(v, PortSlot::Gps, v.serial.gps, "GPS", v.shell.gps_open_request);
  if (line.empty())
    line = port_problem(v, PortSlot::Rtcm, v.serial.rtcm, "RTCM", v.shell.rtcm_open_request);
  // Live data paused (P, or a playback that ended) shows nothing new: said until it resumes.
  if (line.empty() && !v.shell.playback && v.shell.pause && !v.shell.step_mode)
    line = "LIVE DATA PAUSED: P OR SPACE RESUMES";
  problem = !line.empty();
  if (!problem && v.serial.gps.open) line = device_line(v, PortSlot::Gps, v.serial.gps, "GPS", {});
  return line;
}

}  // namespace

std::string device_notice_text(Vestor& v) {
  bool problem = false;
  return notice(v, problem);
}

void serial_housekeeping(Vestor& v) {
  capture_housekeeping(v);
  if (startup_notice_showing(v)) return;  // the device line waits until the notices are read
  bool problem = false;
  std::string line = notice(v, problem);
  std::string& shown = v.serial.device_notice;
  TextScreen& s = v.host.screen;
  if (line == shown) {
    // A repaint (C, a colour key, a page of the whole screen) blanks the row under the line:
    // it is written again once the row is free, except in the raw byte view, whose screen is
    // the received bytes'. The first column tells cheaply that the row may be free.
    if (shown.empty() || v.shell.raw_byte_view || s.cell(kSecondPromptRow, 1).ch != ' ' ||
        s.text_at(kSecondPromptRow, 1, static_cast<int>(kColumnsBeforeCaptureCount)) !=
            std::string(kColumnsBeforeCaptureCount, ' '))
      return;
    shown.clear();
  }
  int row = s.row();
  int col = s.col();
  // Clear the old line only while it is still the one showing: another message written on
  // the row since then is left alone, and only a problem is written over it.
  const size_t compared = std::min(shown.size(), kColumnsBeforeCaptureCount);
  const int free_cols = static_cast<int>(kColumnsBeforeCaptureCount);
  bool ours_showing = !shown.empty() && s.text_at(kSecondPromptRow, 1, static_cast<int>(compared)) ==
                                            shown.substr(0, compared);
  bool row_free = ours_showing || s.text_at(kSecondPromptRow, 1, free_cols) ==
                                      std::string(kColumnsBeforeCaptureCount, ' ');
  if (!problem && !row_free) {
    shown.clear();  // written once the row is free
    return;
  }
  // What the old line and the new one take is cleared, so that the capture byte count beyond
  // them stays; a problem written over another message clears all of it.
  size_t cleared = kLineWidth;
  if (ours_showing)
    cleared = std::max(shown.size(), line.size());
  else if (row_free)
    cleared = line.size();
  if (cleared > 0) put_text_at(v, std::string(cleared, ' '), kSecondPromptRow, 1);
  if (!line.empty()) put_text_at(v, line, kSecondPromptRow, 1);
  s.set_position(row, col);
  shown = line;
}
