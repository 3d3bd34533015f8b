// The application shell's state: the selected protocol, the mode flags, the capture and
// correction capture files, the menu and colours, and the loop's own counters.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/protocol_mode.h"
#include "host/ordered_writer.h"
#include "host/read_ahead_file.h"
#include "shell/playback_state.h"

struct Vestor;

// What a page or transfer below the shell asks the shell to paint again (ask_for_repaint,
// console/repaint_request.h).
enum class Repaint : uint8_t {
  Labels,         // the data screen's labels (the KORVANE pseudo-range header)
  MenuAndLabels,  // the menu page and the labels, after the built-in test results are cleared
  Screen,         // the whole screen (the C key while a transfer holds the loop)
};

struct ShellState {
  ProtocolMode protocol = TalvexBinary;
  bool gps_open_request = true;
  bool rtcm_open_request = true;
  bool quit = false;
  bool pause = false;
  bool step_mode = false;
  bool recording = false;
  bool playback = false;
  std::FILE* capture_file = nullptr;
  std::string capture_name;
  std::FILE* correction_capture_file = nullptr;
  bool raw_byte_view = false;
  bool menu_shown = true;
  int menu_page = 4;
  bool page_1102_enabled = false;
  bool delta_view = false;
  // Set by the KORVANE dispatcher when pseudo-range lines are shown; repaint_screen clears it.
  bool korvane_range_header = false;
  // The shell's answer to a repaint asked from below it (repaint_as_asked). Set at start-up;
  // while it is null a request is left undone.
  void (*repaint)(Vestor&, Repaint) = nullptr;
  bool xtract = false;
  // The capture byte count field waits to be written (see console/capture_position.h).
  bool capture_position_marked = false;
  // Set when a frame or sentence has been handled: the main loop's run of bytes ends there,
  // unless the next frame of a binary playback may follow in the same pass.
  bool frame_ended = false;
  // Most bytes one pass of a binary playback takes, across frame ends when nothing between two
  // frames needs a pass of its own: at the playback's speed a few tenths of a millisecond, so
  // a key is still handled at once.
  int playback_run_bytes = 1 << 16;
  // Fields waiting to be painted when the screen is next looked at (console/seen_painting.h):
  // their painters, each stamped with the order of its latest value, in a small table placed
  // by the painter's address (at most kSeenPainterLimit at a time). Off: every field is
  // painted at once.
  bool paint_when_seen = true;
  // Set by the batch extraction, whose screen nobody ever looks at: handlers keep and mark
  // nothing for painting, and do only what files and other messages use.
  bool screen_never_seen = false;
  struct SeenPainter {
    void (*painter)(Vestor&) = nullptr;
    uint64_t order = 0;
  };
  static constexpr size_t kSeenPainterLimit = 32;
  std::array<SeenPainter, 2 * kSeenPainterLimit> seen_painters{};
  uint8_t seen_painter_count = 0;
  uint64_t seen_painter_order = 0;
  // Playback: the file name offered as the next playback's default (up to 31 characters), the
  // source file open, and the capture file position after each frame or sentence.
  std::string playback_file_name;
  bool playback_file_open = false;
  // Bytes read from the playback file so far: its position, kept without asking the file.
  int64_t playback_position = 0;
  // Where the frame or sentence the last playback's file ended inside began (the bytes before
  // it), or -1 when the file ended between two.
  int64_t playback_cut_at = -1;
  // The playback file read ahead on a thread of the host's from `capture_file`'s descriptor
  // (a duplicate of it): started when a playback opens its file, repositioned by a step back,
  // stopped and joined before `capture_file` is closed or given to anything else. The main
  // loop alone takes its bytes; its locking is its own (host/read_ahead_file.h).
  ReadAheadFile playback_reader;
  FramePositionTable frame_positions;
  // Extraction: the open destination file (null when none) and its name, the line type
  // ("LLA", "PV", "COV", "RNG", "SVD"), the remove-sign answer and option, and the solutions
  // the pages counted since the file was opened.
  std::FILE* extraction_file = nullptr;
  // The pipeline the extraction file is written through: `extraction_file` is its stream, and
  // the LLA lines of message 1000 are appended to it as records. Null for a file opened
  // without one (its lines are then written on the stream directly).
  std::unique_ptr<OrderedWriter> extraction_writer;
  std::string extraction_file_name;
  // The errno of the failure that ended or lost part of the last extraction file (a write, or
  // its close), 0 while everything reached it. The batch extraction exits with it.
  int extraction_error = 0;
  std::string message_id = "LLA";
  std::string remove_sign_answer = "N";
  bool remove_sign = false;
  uint32_t accepted_solutions = 0;
  uint32_t total_solutions = 0;
  float inter_message_delay = 0.025f;
  int16_t correction_length = 20;
  double run_start_time = 0.0;
  uint32_t overflow_count = 0;
  uint32_t last_correction_tick = 0;
  // What start-up wrote to the console when it ended the program before the screen was set
  // up ("Couldn't open file ...").
  std::string console_text;
  // Why, in the words of the system ("vestor: NAME: No space left on device"), for standard
  // error after that text.
  std::string console_reason;
  // Start-up notices (console/startup_notices.h): the one row 42 shows (empty: none), since
  // when, and those waiting their turn.
  std::string startup_notice_shown;
  double startup_notice_since = 0.0;
  std::deque<std::string> startup_notices;
  // The display has been taken over (presenter.begin) and must be given back at shut-down.
  bool display_started = false;
  // Wall clock of the last time the screen was brought to the display.
  double last_present = 0.0;
  // Wall clock of the last check that the files being written are still in their folder.
  double last_file_check = 0.0;
};
