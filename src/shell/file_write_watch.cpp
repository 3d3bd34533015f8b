/*
 * Polls the write state of three possible output files and ends each one that reports an error,
 * independently of the others, so one pass can end several. The test for a removed file is paced
 * by one clock value, last_file_check, which the three share. Each end helper closes its file and
 * resets its state before it writes the message.
 */
#include "shell/file_write_watch.h"

#include <cstdio>
#include <string>

#include "host/file_replace.h"
#include "host/ordered_writer.h"
#include "serial/capture_recording.h"
#include "console/prompt_line.h"
#include "console/status_fields.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "shell/xtract.h"
#include "vestor.h"

namespace {

void say_stopped(Vestor& v, const char* what, int err) {
  show_prompt_message(v, std::string(what) + " STOPPED: " + write_problem_text(err));
  ring_bells(v, 2);
}

void end_capture(Vestor& v, int err) {
  // The byte count shows what reached the file, not what the stream still held.
  long written = file_size_written(v.shell.capture_file);
  stop_recording(v);
  say_stopped(v, "RECORDING", err);
  if (written >= 0) {
    char text[32];
    // Padding to ten places lets a short count wipe a longer one left there.
    std::snprintf(text, sizeof text, "BYTES: %-10ld", written);
    put_text_at(v, text, kSecondPromptRow, 63);
  }
}

void end_correction_capture(Vestor& v, int err) {
  std::fclose(v.shell.correction_capture_file);
  v.shell.correction_capture_file = nullptr;
  // Cleared so that a later correction capture does not end at once on this old error.
  v.serial.correction_capture_error = 0;
  say_stopped(v, "CORRECTION RECORDING", err);
}

void end_extraction_file(Vestor& v, int err) {
  v.shell.extraction_error = err;
  close_extraction_file(v);
  v.shell.xtract = false;
  v.bin.fast_extract = false;
  show_xtract_status(v, false);
  say_stopped(v, "XTRACT", err);
}

// The extraction file is written by its pipeline's thread, which keeps the first failure with
// its own errno.
int extraction_write_problem(const ShellState& s, bool check_removed) {
  if (const OrderedWriter* w = s.extraction_writer.get()) {
    if (const int err = w->error(); err != 0) return err;
    return descriptor_write_problem(w->descriptor(), false, check_removed);
  }
  return stream_write_problem(s.extraction_file, check_removed);
}

}  // namespace

void watch_file_writes(Vestor& v) {
  ShellState& s = v.shell;
  bool check_removed = false;
  if (s.recording || s.correction_capture_file != nullptr || s.extraction_file != nullptr) {
    double now = wall_clock_seconds(v);
    // With the last check at 100.0, a pass at 100.5 skips the test and one at 101.0 makes it. A
    // clock set back to 40.0 also triggers it; otherwise the test would stay off until the clock
    // passed 101.0 again.
    if (now - s.last_file_check >= kFileRemovalCheckSeconds || now < s.last_file_check) {
      check_removed = true;
      s.last_file_check = now;
    }
  }
  if (int err = capture_write_problem(v, check_removed); err != 0) end_capture(v, err);
  if (s.correction_capture_file != nullptr) {
    int err = v.serial.correction_capture_error;
    if (err == 0) err = stream_write_problem(s.correction_capture_file, check_removed);
    if (err != 0) end_correction_capture(v, err);
  }
  if (int err = extraction_write_problem(s, check_removed); err != 0)
    end_extraction_file(v, err);
}
