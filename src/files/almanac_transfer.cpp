/*
 * Moves the almanac between the receiver and a file in both binary protocols. A store sends a
 * query and starts a quiet-time deadline; almanac_store_pass gives up when it passes, and
 * store_almanac_message writes the file for TALVEX. A load reads and checks the file into v.files,
 * then sends frames from there. TALVEX sends its one frame and is done, while KORVANE sends the
 * first record and lets each acknowledgement bring out the next at the chosen rate.
 */
#include "files/almanac_transfer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "binproto/frame_send.h"
#include "binproto/message_encode.h"
#include "binproto/talvex_stores.h"
#include "console/dialog.h"
#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "counters/counter_lists.h"
#include "files/almanac_file.h"
#include "files/file_bytes.h"
#include "host/shared_file.h"
#include "vestor.h"

namespace {

constexpr size_t kFileNameLength = 35;
constexpr uint16_t kKorvaneAlmanacQuery = 207;
// Timer ticks in a day: the tick count starts again from 0 at midnight.
constexpr uint32_t kTicksPerDay = 1573040;

// Any protocol other than KORVANE binary counts as TALVEX here.
AlmanacForm selected_form(const Vestor& v) {
  return v.shell.protocol == KorvaneBinary ? AlmanacForm::Korvane : AlmanacForm::Talvex;
}

// Ends an upload at any stage; the open flag, the frames and the next index are reset together.
void close_almanac(Vestor& v) {
  v.files.almanac_open = false;
  v.files.almanac_frames.clear();
  v.files.almanac_next = 0;
}

// "SELECT FILE -> ALMANAC.GPS  OTHER" with the initials in the main text colour and the rest
// in the main data colour.
void show_file_choice(Vestor& v) {
  clear_prompt_line(v);
  TextScreen& s = v.host.screen;
  const int text = v.config.colours.main_text;
  const int data = v.config.colours.main_data;
  put_text_at(v, "SELECT FILE -> ", kPromptRow, 1);
  for (auto [piece, colour] : {std::pair{"A", text}, {"LMANAC.GPS  ", data}, {"O", text},
                               {"THER", data}}) {
    s.set_text_color(colour);
    write_text(v, piece);
  }
  s.set_text_color(text);
}

// Handles one passage of midnight: from tick 1573000 to tick 100 is 100 + 1573040 - 1573000 = 140
// ticks.
uint32_t ticks_since(uint32_t now, uint32_t then) {
  return now >= then ? now - then : now + kTicksPerDay - then;
}

}  // namespace

void store_almanac_command(Vestor& v) {
  // The wait is set up before the query goes out, so a receiver that never answers is also timed
  // out.
  note_almanac_store_progress(v, false);
  if (v.shell.protocol == KorvaneBinary) {
    begin_binary_frame(v, kKorvaneAlmanacQuery, 5);
    count_korvane_message(v, kKorvaneAlmanacQuery);
    send_binary_message(v);
    return;
  }
  std::array<uint16_t, 7> query{};
  build_header_frame(query, {kTalvexAlmanacQueried, kQueryFlags});
  std::copy(query.begin(), query.end(), v.bin.out_frame.begin());
  count_talvex_message(v, kTalvexAlmanacQueried);
  send_binary_message(v);
}

int choose_almanac_file(Vestor& v) {
  show_file_choice(v);
  KeyEvent key = read_key(v, false);
  std::string name = kAlmanacFile;
  char c = static_cast<char>(key.key_word & 0xFF);
  // Any key but A leads to the file name question, not just O.
  if (c != 'A' && c != 'a') {
    auto answer = ask_string(v, "ALMANAC FILE NAME -> ", kAlmanacFile, kFileNameLength);
    if (!answer) return 1;
    name = *answer;
  }
  clear_prompt_line(v);
  std::FILE* f = open_shared(v.host.work_dir, name, ShareMode::ReadDenyWrite);
  if (f == nullptr) {
    show_prompt_message(v, "COULDN'T OPEN ALMANAC FILE!\a");
    return 1;
  }
  const AlmanacForm form = selected_form(v);
  FileBytes file = read_file_bytes(f, almanac_file_limit(form));
  std::fclose(f);
  AlmanacFrames read = parse_almanac_file(file.bytes, form);
  // A read error replaces the parser's verdict: the bytes read before it could look like a short
  // file, or even like a good one if they end on a KORVANE record boundary.
  if (file.failed) read.refusal = "COULDN'T READ ALMANAC FILE!\a";
  if (!read.refusal.empty()) {
    show_prompt_message(v, read.refusal);
    return 1;
  }
  // v.files is changed only now, when nothing can be refused any more, so an open almanac has its
  // frames in place.
  v.files.almanac_frames = std::move(read.frames);
  v.files.almanac_next = 0;
  v.files.almanac_open = true;
  return 0;
}

void load_almanac_command(Vestor& v) {
  // An upload still under way is dropped first, so that a cancelled or refused choice leaves
  // nothing to send.
  close_almanac(v);
  if (choose_almanac_file(v) != 0) {
    ring_bells(v, 2);
    delay_seconds(v, 1.0f);
    return;
  }
  if (v.shell.protocol == KorvaneBinary) {
    auto rate = ask_int(v, "ALMANAC UPLOAD RATE (1-4 HZ) -> ", 1);
    if (!rate) {
      close_almanac(v);
      return;
    }
    if (*rate < kAlmanacRateMin || *rate > kAlmanacRateMax) {
      // A rate of 0 has no pace, and a faster one than the receiver takes loses records.
      close_almanac(v);
      refuse_answer(v, "ALMANAC UPLOAD RATE MUST BE 1-4 HZ!\a");
      return;
    }
    v.files.almanac_rate = *rate;
    // The first record goes out just below, so the pace of the second is counted from here;
    // almanac_record_acknowledged notes the time of the later ones.
    v.files.almanac_last_send = read_tick_count(v);
  }
  send_next_almanac_record(v);
}

int send_next_almanac_record(Vestor& v) {
  FilesState& s = v.files;
  if (!s.almanac_open) return 1;
  // The end is found on the call after the last record: with three records the fourth call sends
  // nothing and closes the upload.
  if (s.almanac_next >= s.almanac_frames.size()) {
    close_almanac(v);
    return 0;
  }
  const std::vector<uint16_t>& frame = s.almanac_frames[s.almanac_next++];
  // Clears what an earlier, longer message left behind the words of this frame.
  std::fill(v.bin.out_frame.begin(), v.bin.out_frame.end(), uint16_t{0});
  std::copy(frame.begin(), frame.end(), v.bin.out_frame.begin());
  if (v.shell.protocol == KorvaneBinary) {
    char text[64];
    // The words after the six header words give the almanac's total, this record's number and its
    // satellite. They are shown as the file has them, not counted from almanac_next.
    std::snprintf(text, sizeof text, "ALMANAC FOR SV #%2d  SENT %2d OF %2d",
                  static_cast<int16_t>(frame[8]), static_cast<int16_t>(frame[7]),
                  static_cast<int16_t>(frame[6]));
    show_prompt_message(v, text);
    count_korvane_message(v, kKorvaneAlmanacMessage);
    send_binary_message(v);
    return 0;
  }
  ring_bells(v, 1);
  show_prompt_message(v, "ALMANAC SENT");
  count_talvex_message(v, kTalvexAlmanacMessage);
  send_binary_message(v);
  // The whole almanac was one frame, so the upload closes without waiting for an acknowledgement.
  // The frame reference is not valid after this.
  close_almanac(v);
  return 0;
}

void almanac_record_acknowledged(Vestor& v) {
  if (!v.files.almanac_open) return;
  // Keeps the division below from meeting a rate of 0.
  const int16_t rate = std::clamp(v.files.almanac_rate, kAlmanacRateMin, kAlmanacRateMax);
  // The timer runs at about 18.2 ticks a second; rates 1 to 4 give 18, 9, 6 and 5 ticks between
  // records.
  const auto pace = static_cast<uint32_t>(18.2 / rate + 0.5);
  // Blocks the caller, about one tick at a time, until the interval since the last send is over. A
  // slow acknowledgement has used it up already and causes no wait.
  while (ticks_since(read_tick_count(v), v.files.almanac_last_send) < pace)
    delay_seconds(v, 1.0f / 18.2f);
  send_next_almanac_record(v);
  v.files.almanac_last_send = read_tick_count(v);
}

// The wait ends before the file is written, so a failed write is reported by store_almanac_file
// alone and not also as a silent receiver.
void store_almanac_message(Vestor& v, FrameView frame) {
  note_almanac_store_progress(v, true);
  store_almanac_file(v, talvex_almanac_record(frame));
}

void note_almanac_store_progress(Vestor& v, bool done) {
  v.files.almanac_store_waiting = !done;
  v.files.almanac_store_deadline = wall_clock_seconds(v) + kAlmanacStoreQuietSeconds;
}

void almanac_store_pass(Vestor& v) {
  FilesState& s = v.files;
  if (!s.almanac_store_waiting || wall_clock_seconds(v) < s.almanac_store_deadline) return;
  s.almanac_store_waiting = false;
  // Forgets the partial count and fill, so the records of a later store do not continue this one.
  v.korvane.almanac_expected = 0;
  v.korvane.almanac_received = 0;
  v.korvane.almanac_fill = 0;
  show_prompt_message(v, "NO ALMANAC FROM RECEIVER!\a");
}

int store_almanac_file(Vestor& v, std::span<const uint8_t> bytes) {
  std::FILE* f = open_shared(v.host.work_dir, kAlmanacFile, ShareMode::WriteDenyWrite);
  if (f == nullptr) {
    show_prompt_message(v, "COULDN'T OPEN ALMANAC DATA FILE!");
    return 1;
  }
  show_prompt_message(v, "ALMANAC DATA FILE OPENED");
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the test, so the file is closed even after a short write, and an error
  // that shows only when buffered bytes are flushed is caught too.
  if (std::fclose(f) != 0 || !written) {
    // A full disk: the file is not a whole almanac, and is not reported as one.
    show_prompt_message(v, "COULDN'T WRITE ALMANAC DATA FILE!");
    return 1;
  }
  show_prompt_message(v, "ALMANAC DATA FILE CLOSED     ");
  return 0;
}
