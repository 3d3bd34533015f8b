#include "shell/playback_commands.h"

#include <cstdio>

#include "console/capture_position.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "counters/counter_table.h"
#include "dispatch/frame_collector.h"
#include "host/shared_file.h"
#include "nmea/nmea_collector.h"
#include "serial/capture_recording.h"
#include "serial/uart.h"
#include "shell/menu_pages.h"
#include "shell/playback_source.h"
#include "shell/screen_layout.h"
#include "shell/xtract.h"
#include "vestor.h"

namespace {

void close_playback_file(Vestor& v) {
  ShellState& s = v.shell;
  // The byte count of the last bytes read is written while the file can still be asked.
  show_capture_position(v);
  show_prompt_message(v, "CLOSING GPS PLAYBACK FILE " + s.playback_file_name);
  ring_bells(v, 2);
  playback_stop_reading(v);
  if (s.capture_file != nullptr) std::fclose(s.capture_file);
  s.capture_file = nullptr;
  s.playback_file_open = false;
}

// Back to live data: both ports open again on the next running pass.
void request_ports(Vestor& v) {
  v.shell.gps_open_request = true;
  v.shell.rtcm_open_request = true;
}

// Ends whatever used the capture file and the correction capture file before the playback.
// Row 42, before the capture byte count's column 63: a long name shows its end.
void say_recording_ended(Vestor& v) {
  constexpr size_t kRoom = 62;
  const std::string head = "RECORDING OF ", tail = " ENDED";
  std::string name = v.shell.capture_name;
  if (head.size() + name.size() + tail.size() > kRoom)
    name = "..." + name.substr(name.size() - (kRoom - head.size() - tail.size() - 3));
  show_line_message(v, kSecondPromptRow, head + name + tail);
}

void end_recordings(Vestor& v) {
  ShellState& s = v.shell;
  playback_stop_reading(v);
  if (s.recording) {
    stop_recording(v);
    say_recording_ended(v);
  } else if (s.capture_file != nullptr)
    std::fclose(s.capture_file);  // the previous playback's file
  s.capture_file = nullptr;
  if (s.correction_capture_file != nullptr) std::fclose(s.correction_capture_file);
  s.correction_capture_file = nullptr;
}

}  // namespace

void start_playback(Vestor& v) {
  ShellState& s = v.shell;
  clear_prompt_line(v);
  int accepted = 0;
  enter_string(v, "GPS PLAYBACK FILE -> ", s.playback_file_name, accepted, kPlaybackNameLength);
  clear_prompt_line(v);
  open_playback(v);
}

bool open_playback(Vestor& v) {
  ShellState& s = v.shell;
  std::FILE* f = open_shared(v.host.work_dir, s.playback_file_name, ShareMode::ReadDenyWrite);
  if (f == nullptr) {
    // A file a recording holds cannot be played yet: say so rather than that it is missing.
    if (held_by_a_writer(v.host.work_dir, s.playback_file_name))
      show_prompt_message(v, "FILE " + s.playback_file_name + " IS BEING RECORDED");
    else
      show_prompt_message(v, "COULDN'T OPEN FILE " + s.playback_file_name + "!");
    return false;
  }
  show_prompt_message(v, "GPS DATA PLAYBACK FILE IS " + s.playback_file_name);
  s.playback_file_open = true;
  if (s.extraction_file != nullptr) close_extraction_for_playback(v);

  end_recordings(v);
  s.capture_file = f;
  s.playback_position = 0;
  playback_start_reading(v);
  s.playback = true;
  s.pause = true;
  close_gps_port(v);
  close_rtcm_port(v);
  // The file starts outside any frame: a frame half-collected from live data, or positions
  // noted in another file, must not reach into it.
  reset_frame_collector(v);
  reset_nmea_collector(v);
  s.frame_positions = positions_from_file_start();
  clear_message_counters(v);
  clear_menu_area(v);
  s.menu_shown = false;
  show_playback_bar(v);
  show_counter_table(v);
  return true;
}

void end_playback(Vestor& v) {
  ShellState& s = v.shell;
  if (s.playback_file_open) {
    close_playback_file(v);
    delay_seconds(v, 1.0f);
  }
  if (s.extraction_file != nullptr) end_extraction(v, true);
  request_ports(v);
  s.playback = false;
  s.xtract = false;
  v.bin.fast_extract = false;
}

void end_of_playback_file(Vestor& v) {
  ShellState& s = v.shell;
  // Noted before the collectors are reset: what they held is a frame or sentence cut short.
  s.playback_cut_at = -1;
  if (is_binary_protocol(s.protocol) && v.bin.in_frame)
    s.playback_cut_at = s.playback_position - v.bin.byte_count;
  else if (is_nmea_protocol(s.protocol) && v.nmea.collector.in_sentence)
    s.playback_cut_at = s.playback_position - v.nmea.collector.byte_count - 1;  // and its '$'
  close_playback_file(v);
  s.playback = false;
  request_ports(v);
  s.pause = true;
  s.step_mode = false;
  reset_frame_collector(v);
  reset_nmea_collector(v);
  delay_seconds(v, 1.0f);
  if (s.extraction_file != nullptr) end_extraction(v, false);
}

void run_to_next_frame(Vestor& v) {
  v.shell.pause = false;
  v.shell.step_mode = true;
}

void step_back_frame(Vestor& v) {
  ShellState& s = v.shell;
  s.pause = false;
  s.step_mode = true;
  // A recording file is never repositioned.
  if (!s.playback || s.capture_file == nullptr) return;
  FramePositionTable& t = s.frame_positions;
  auto index = static_cast<uint16_t>((t.next + kFramePositionCount - 2) % kFramePositionCount);
  int64_t position = t.positions[index];
  // A position never noted, or one the file cannot return to, leaves the table and the
  // collectors as they were.
  if (position == kPositionNotNoted) return;
  if (!playback_seek(v, position)) return;
  // Back at the start, the start stays noted below the first frame, so that a further step
  // back shows the first frame again.
  if (position == 0)
    t = positions_from_file_start();
  else
    t.next = index;
  s.playback_position = position;
  if (is_binary_protocol(s.protocol))
    reset_frame_collector(v);
  else if (is_nmea_protocol(s.protocol))
    reset_nmea_collector(v);
}
