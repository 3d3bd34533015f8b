/*
 * Runs the whole initialisation as one blocking sequence on a single open file. A refused protocol
 * or a file that can't be opened returns before any port or protocol setting changes. The baud
 * rate, port and protocol change between the first and second send, and the settings are saved
 * only after the last one.
 */
#include "shell/receiver_init_script.h"

#include <cstdio>

#include "config/settings_files.h"
#include "console/prompt_line.h"
#include "console/protocol_check.h"
#include "console/timing.h"
#include "counters/counter_table.h"
#include "files/send_file.h"
#include "host/shared_file.h"
#include "serial/uart.h"
#include "shell/menu_pages.h"
#include "shell/screen_layout.h"
#include "vestor.h"

namespace {

constexpr uint32_t kScriptBaud = 4800;

// The stream has already been read by the send before, so it must go back to its start first.
void send_again(Vestor& v, std::FILE* script) {
  std::rewind(script);
  send_file(v, script);
}

}  // namespace

void receiver_init_script(Vestor& v) {
  if (!require_protocol(v, TalvexBinary)) return;
  std::FILE* script = open_shared(v.host.work_dir, kReceiverInitScript, ShareMode::ReadDenyWrite);
  if (script == nullptr) {
    show_prompt_message(v, "COULDN'T OPEN QV02.INI!\a");
    return;
  }
  send_file(v, script);
  delay_seconds(v, 1.5f);
  // The script leaves the receiver talking NMEA at 4800 baud.
  v.serial.gps.baud = kScriptBaud;
  repaint_screen(v);
  v.host.screen.set_position(kPromptRow, 1);
  // Opening the GPS port closes the RTCM port; an RTCM port that was in use opens again.
  bool rtcm_in_use = v.serial.rtcm.open || v.shell.rtcm_open_request;
  open_gps_port_named(v);
  // The port was opened directly just above, so no request to open it is left pending.
  v.shell.gps_open_request = false;
  v.shell.rtcm_open_request = rtcm_in_use;
  v.shell.protocol = TalvexNmea;
  send_again(v, script);
  delay_seconds(v, 1.5f);
  send_again(v, script);
  gps_ring_flush(v);
  delay_seconds(v, 1.0f);
  std::fclose(script);
  save_port_settings(v);
  save_main_settings(v);
  repaint_screen(v);
  v.shell.run_start_time = wall_clock_seconds(v);
  show_prompt_message(v, "RECEIVER INITIALIZED!");
  clear_menu_area(v);
  if (v.shell.menu_shown)
    show_menu_page(v, v.shell.menu_page);
  else
    show_counter_table(v);
}
