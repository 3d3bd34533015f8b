#include "shell/main_loop.h"

#include <algorithm>
#include <cstdio>

#include "config/nmea_reading.h"
#include "config/settings_files.h"
#include "console/capture_position.h"
#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "console/repaint_request.h"
#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "console/startup_notices.h"
#include "console/status_fields.h"
#include "console/timing.h"
#include "control/correction_forwarding.h"
#include "dispatch/frame_collector.h"
#include "files/almanac_transfer.h"
#include "files/datum_commands.h"
#include "host/host.h"
#include "net/position_report.h"
#include "net/share_link.h"
#include "net/source_options.h"
#include "nmea/nmea_collector.h"
#include "serial/capture_recording.h"
#include "serial/rtcm_source.h"
#include "serial/uart.h"
#include "shell/command_keys.h"
#include "shell/command_line.h"
#include "shell/file_write_watch.h"
#include "shell/menu_pages.h"
#include "shell/playback_commands.h"
#include "shell/playback_source.h"
#include "shell/port_listing.h"
#include "shell/screen_layout.h"
#include "shell/side_panels.h"
#include "shell/watchdog.h"
#include "shell/xtract.h"
#include "sim/demo.h"
#include "vestor.h"

namespace {

// How long an idle loop waits for a key or a byte, and how often a busy loop still brings
// the screen to the display.
constexpr double kIdleWaitSeconds = 0.02;
constexpr double kPresentIntervalSeconds = 0.05;

void open_requested_gps_port(Vestor& v) {
  SerialPort& p = v.serial.gps;
  if (p.open || !v.shell.gps_open_request) return;
  uint16_t base = com_base_address(p.com);
  clear_prompt_line(v);
  if (base == 0 || v.shell.playback) return;
  v.host.screen.set_position(kPromptRow, 1);
  open_gps_port_named(v);
  v.shell.gps_open_request = false;
}

void open_requested_rtcm_port(Vestor& v) {
  SerialPort& p = v.serial.rtcm;
  if (p.open || !v.shell.rtcm_open_request) return;
  if (!rtcm_source_set(v) || v.shell.playback) return;
  v.host.screen.set_position(kPromptRow, 31);
  open_rtcm_port(v);
  if (rtcm_source_is_network(v)) {
    write_text(v, network_source_label(v, kPromptLastColumn - 31 + 1));
    v.shell.rtcm_open_request = false;
    return;
  }
  write_port_name(v, "RTCM", p);
  v.shell.rtcm_open_request = false;
}

// Most bytes one pass takes when no frame or sentence ends among them (raw view, noise), so
// that the keyboard and the screen are still looked at often.
constexpr int kRunBytesMax = 4096;
// True when the frame just ended may be followed by the next one within the same pass: a pass
// between two frames would do nothing a user could tell apart. A delay between messages, a
// step, a pause, the built-in test results waiting for a key and the watchdog (which looks at
// the navigation status once a pass) each want their pass after every frame.
bool next_frame_in_same_pass(const Vestor& v) {
  const ShellState& s = v.shell;
  return !(s.inter_message_delay > 0.0f) && !s.step_mode && !s.pause &&
         !v.pages.test_results_waiting && !v.watchdog.enabled;
}

void show_raw_byte(Vestor& v, uint8_t byte) {
  char text[8];
  if (is_nmea_protocol(v.shell.protocol))
    std::snprintf(text, sizeof text, "%c", byte);
  else
    std::snprintf(text, sizeof text, "%02hX", static_cast<unsigned short>(byte));
  write_text(v, text);
}

// Live bytes came after a gap (the ring was full): the frame or sentence they would continue is
// dropped without a checksum error, and the loss is said on the prompt line.
void note_receive_gap(Vestor& v) {
  v.serial.gps_gap = false;
  reset_frame_collector(v);
  reset_nmea_collector(v);
  uint32_t lost = v.serial.gps_ring.lost.load(std::memory_order_relaxed);
  char text[64];
  std::snprintf(text, sizeof text, "RECEIVE BUFFER FULL, %lu BYTES LOST",
                static_cast<unsigned long>(lost));
  ring_bells(v, 1);
  show_prompt_message(v, text);
}

int next_byte(Vestor& v) {
  if (v.shell.playback) {
    int byte = playback_next_byte(v);
    if (byte == kPlaybackFileEnd) {
      end_of_playback_file(v);
      return -1;
    }
    return byte;
  }
  int byte = gps_ring_get(v);
  if (v.serial.gps_gap) note_receive_gap(v);
  return byte;
}

// The built-in test results fill the screen until a key is pressed (the key is consumed); the
// menu and the data screen's labels then come back and other messages are handled again. The
// TALVEX results wait here, after their frame is counted and ended; the KORVANE and NMEA ones
// wait in their handlers. All three then ask for the same repaint.
void wait_out_test_results(Vestor& v) {
  if (!v.pages.test_results_waiting) return;
  read_key(v, false);
  v.pages.test_results_waiting = false;
  v.host.screen.clear();
  ask_for_repaint(v, Repaint::MenuAndLabels);
  v.bin.bit_wait = false;
}

// Takes and handles the bytes waiting, up to the end of a frame or sentence. Returns the bytes
// taken.
int take_byte_run(Vestor& v) {
  ShellState& s = v.shell;
  const bool binary = is_binary_protocol(s.protocol);
  const bool nmea = is_nmea_protocol(s.protocol);
  s.frame_ended = false;
  int taken = 0;
  // A playback hands the collector what the file's block holds, a frame or sentence at a
  // time, and goes on to the next one in the same pass while nothing needs a pass between the
  // two.
  const bool block_playback = s.playback && (binary || nmea) && !s.raw_byte_view;
  const int run_max = std::max(1, s.playback_run_bytes);
  while (block_playback && taken < run_max) {
    std::span<const uint8_t> bytes = playback_bytes(v);
    if (bytes.empty()) {
      end_of_playback_file(v);
      return taken;
    }
    bytes = bytes.first(std::min(bytes.size(), static_cast<size_t>(run_max - taken)));
    s.frame_ended = false;
    size_t n = binary ? consume_binary_bytes(v, bytes, s.playback_position, next_frame_in_same_pass)
                      : consume_nmea_bytes(v, bytes, s.playback_position, next_frame_in_same_pass);
    playback_take(v, n);
    if (binary) wait_out_test_results(v);
    taken += static_cast<int>(n);
    if (s.pause || (s.frame_ended && !next_frame_in_same_pass(v))) break;
  }
  if (block_playback) {
    if (taken > 0) mark_capture_position(v);
    return taken;
  }
  while (taken < kRunBytesMax) {
    int got = next_byte(v);
    if (got < 0) break;
    ++taken;
    auto byte = static_cast<uint8_t>(got);
    if (s.raw_byte_view)
      show_raw_byte(v, byte);
    else if (binary) {
      consume_binary_byte(v, byte);
      wait_out_test_results(v);
    } else if (nmea)
      consume_nmea_byte(v, byte);
    if (s.frame_ended || s.pause) break;
  }
  if (taken > 0 && (s.recording || s.playback)) mark_capture_position(v);
  return taken;
}


void close_streams(Vestor& v) {
  if (v.shell.recording) stop_recording(v);
  playback_stop_reading(v);
  if (v.shell.capture_file != nullptr) std::fclose(v.shell.capture_file);
  v.shell.capture_file = nullptr;
  if (v.shell.correction_capture_file != nullptr) std::fclose(v.shell.correction_capture_file);
  v.shell.correction_capture_file = nullptr;
  close_extraction_file(v);
}

}  // namespace

int startup(Vestor& v, const std::vector<std::string>& args) {
  begin_settings_session(v);
  v.shell.repaint = repaint_as_asked;
  v.shell.paint_side_panels = paint_side_panels;
  load_main_settings(v);
  load_port_settings(v);
  // A device given on the command line is kept for later runs, with the port settings of the
  // file: -C changes the GPS port for this run only.
  bool devices_changed = apply_device_options(v, args);
  bool reading_changed = apply_nmea_reading_option(v, args);
  if (apply_source_options(v, args) || devices_changed || reading_changed) save_port_settings(v);
  // The built-in receiver speaks the protocol of the settings (TALVEX binary when it cannot
  // play that one) on COM1; the options given still apply after it and may choose another.
  // Applied on its own, so that -S still finds its file name in the second argument.
  if (!v.serial.demo_gps_device.empty())
    apply_command_line(v, {"vestor", protocol_option(demo_plays(v.shell.protocol) ? v.shell.protocol : TalvexBinary)});
  if (!apply_command_line(v, args)) {
    close_streams(v);
    return 1;
  }

  v.host.presenter.begin();
  v.shell.display_started = true;
  restore_main_colours(v);
  v.host.screen.clear();
  v.host.screen.set_cursor_shape(kCursorHidden);
  v.shell.run_start_time = wall_clock_seconds(v);
  v.shell.menu_page = 4;
  show_menu_page(v, v.shell.menu_page);
  show_version(v);
  paint_labels(v);
  // Said in turn on row 42, what matters most first: a settings file that could not be read,
  // a rejected datum, the share's place, and the relaxed NMEA reading (so that a user knows
  // why a log reads otherwise than a receiver's stream).
  show_settings_notices(v);
  report_settings_datum(v);
  show_share_place(v);
  if (v.nmea.relaxed) post_startup_notice(v, "NMEA RELAXED");

  reset_frame_collector(v);
  reset_nmea_collector(v);
  v.shell.correction_length = 20;
  v.shell.overflow_count = 0;
  v.shell.last_correction_tick = 0;
  v.shell.gps_open_request = true;
  v.shell.rtcm_open_request = true;
  v.shell.quit = false;
  return 0;
}

bool main_loop_pass(Vestor& v) {
  if (v.host.presenter.stop_requested()) {
    v.shell.quit = true;
    return true;
  }
  step_startup_notices(v);
  serial_housekeeping(v);
  watch_file_writes(v);
  share_housekeeping(v);
  report_position(v);
  bool busy = false;
  if (v.host.keyboard.key_waiting()) {
    // A key's command may change what pending fields would show: they are painted first.
    paint_seen_fields(v);
    show_capture_position(v);
    dispatch_key(v, read_key(v, false));
    busy = true;
  }
  watchdog_pass(v);
  almanac_store_pass(v);
  if (v.shell.pause) {
    show_capture_position(v);  // a pass that stops here lets the screen be seen
    return busy;
  }
  open_requested_gps_port(v);
  open_requested_rtcm_port(v);

  // A pass that forwarded a correction byte did work: the loop goes on without waiting.
  if (!v.shell.playback && rtcm_source_set(v) &&
      is_binary_protocol(v.shell.protocol) && forward_corrections(v))
    busy = true;
  if (take_byte_run(v) == 0) {
    show_capture_position(v);
    return busy;
  }
  return true;
}

void run_main_loop(Vestor& v) {
  Presenter& presenter = v.host.presenter;
  while (!v.shell.quit) {
    bool busy = main_loop_pass(v);
    double now = wall_clock_seconds(v);
    if (!busy || now - v.shell.last_present >= kPresentIntervalSeconds) {
      present_screen(v);
      v.shell.last_present = now;
    }
    if (!busy) presenter.wait_for_input(kIdleWaitSeconds);
  }
}

void shutdown(Vestor& v) {
  close_gps_port(v);
  close_rtcm_port(v);
  close_streams(v);
  v.host.screen.set_cursor_shape(kCursorUnderline);
  if (v.shell.display_started) {
    present_screen(v);
    v.host.presenter.end();
    v.shell.display_started = false;
  }
}

int run_program(Host& host, const std::vector<std::string>& args, const std::string& demo_device,
                const std::function<void(ProtocolMode)>& start_demo) {
  std::string out;
  std::string err;
  int status = check_long_options(args, out, err);
  if (status == 0 && asks_for_help(args)) {
    Vestor shown(host);
    read_device_mapping(shown);
    apply_device_options(shown, args);
    apply_nmea_reading_option(shown, args);
    out += device_mapping_text(shown) + nmea_reading_listing(shown);
  }
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  if (status != kRunProgram) return status;

  Vestor v(host);
  if (std::string dev_dir; list_ports_option(args, dev_dir)) {
    std::fputs(port_listing(v, dev_dir).c_str(), stdout);
    return 0;
  }
  // Nothing is written (settings, lock, capture) before the screen is known to be shown.
  if (std::string why; !host.presenter.can_begin(why)) {
    std::fprintf(stderr, "vestor: %s\n", why.c_str());
    return 1;
  }
  v.serial.demo_gps_device = demo_device;
  if (startup(v, args) != 0) {
    std::fputs(v.shell.console_text.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(v.shell.console_reason.c_str(), stderr);
    return 1;
  }
  if (start_demo) start_demo(v.shell.protocol);
  run_main_loop(v);
  shutdown(v);
  return 0;
}
