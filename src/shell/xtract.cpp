#include "shell/xtract.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "console/dialog.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/status_fields.h"
#include "console/timing.h"
#include "console/written_files.h"
#include "files/rinex_extraction.h"
#include "files/svd_report.h"
#include "host/shared_file.h"
#include "shell/screen_layout.h"
#include "shell/xtract_svd.h"
#include "vestor.h"

namespace {

constexpr std::array<std::string_view, 6> kMessageIds{"LLA", "PV", "COV", "RNG", "SVD", "RINEX"};

void to_upper(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool known_message_id(const std::string& id) {
  for (std::string_view k : kMessageIds)
    if (id == k) return true;
  return false;
}

// An answer that is none of the allowed ones: say so and drop it as the next default.
void refuse(Vestor& v, std::string& answer, std::string_view message) {
  answer = " ";
  refuse_answer(v, message);
}

// Line type: asked in TALVEX binary only; the other protocols keep the current one.
bool choose_message_id(Vestor& v) {
  ShellState& s = v.shell;
  if (s.protocol != TalvexBinary) return true;
  auto id = ask_string(v, "MESSAGE ID (LLA, PV, COV, RNG, SVD) -> ", s.message_id,
                       kMessageIdLength);
  if (!id) return false;
  s.message_id = *id;
  to_upper(s.message_id);
  if (known_message_id(s.message_id)) return true;
  refuse(v, s.message_id, "INVALID XTRACT DATA ID!");
  return false;
}

bool choose_remove_sign(Vestor& v) {
  ShellState& s = v.shell;
  auto answer = ask_string(v, "REMOVE LAT AND LON SIGN FOR PLOTTING ( Y, N ) -> ",
                           s.remove_sign_answer, kRemoveSignLength);
  if (!answer) return false;
  s.remove_sign_answer = *answer;
  to_upper(s.remove_sign_answer);
  if (s.remove_sign_answer != "Y" && s.remove_sign_answer != "N") {
    refuse(v, s.remove_sign_answer, "INVALID RESPONSE!");
    return false;
  }
  s.remove_sign = s.remove_sign_answer == "Y";
  return true;
}

void write_header(std::FILE* f) {
  std::fprintf(f, "%16s \t%10s \t%11s \t%9s \t%10s \t%11s \t%9s\n", "Time", "Longitude",
               "Latitude", "Altitude", "Delta Lon", "Delta Lat", "Delta Alt");
}

bool refuse_extraction_file(Vestor& v) {
  show_prompt_message(v, "COULDN'T OPEN FILE " + v.shell.extraction_file_name + "!");
  // No extraction runs, so no message is to be held back for one.
  v.bin.fast_extract = false;
  return false;
}

void show_closing(Vestor& v) {
  // RINEX files without a single epoch say why instead: no 1102 had a tracking channel.
  if (v.shell.message_id == kRinexMessageId && v.rinex.epochs == 0)
    show_prompt_message(v, "CLOSING RINEX FILES: NO MESSAGE 1102 WITH A TRACKING CHANNEL");
  else
    show_prompt_message(v, "CLOSING XTRACT DESTINATION FILE " + v.shell.extraction_file_name);
}

}  // namespace

std::string extraction_summary(uint32_t accepted, uint32_t total) {
  // A run without solutions reports 0 percent. The product is formed in 64 bits so that a
  // count above 42,949,672 does not wrap.
  uint64_t percent = total == 0 ? 0 : uint64_t{accepted} * 100u / total;
  char text[96];
  std::snprintf(text, sizeof text, "\nPERCENT NAV: %7.3f\t NAV: %ld\t TOTAL: %ld\t",
                static_cast<double>(percent), static_cast<long>(accepted),
                static_cast<long>(total));
  return text;
}

void xtract_command(Vestor& v) {
  ShellState& s = v.shell;
  if (s.extraction_file != nullptr) {
    s.xtract = !s.xtract;
    show_xtract_status(v, s.xtract);
    return;
  }
  if (!choose_message_id(v)) return;
  // Without -D no 1102 reaches the extraction: the receiver is told to stop sending it.
  if (s.message_id == kRinexMessageId && !s.page_1102_enabled) {
    refuse_answer(v, "RINEX NEEDS MESSAGE 1102: START VESTOR WITH -D!");
    return;
  }
  if (s.message_id == "LLA" && !choose_remove_sign(v)) return;
  if (s.message_id == "SVD" && svd_xtract_questions(v) != 0) return;

  s.xtract = true;
  s.extraction_file_name = s.message_id + ".TXT";
  // The RINEX files have their names; a cancelled or empty name keeps the offered one.
  if (s.message_id == kRinexMessageId)
    s.extraction_file_name = kRinexObservationFile;
  else if (auto name = ask_string(v, "XTRACT DESTINATION FILE (FILENAME.TXT) -> ",
                                  s.extraction_file_name, kExtractionNameLength))
    s.extraction_file_name = *name;
  open_extraction(v);
}

bool is_xtract_line_type(const std::string& id) { return known_message_id(id); }

bool open_extraction(Vestor& v) {
  ShellState& s = v.shell;
  s.xtract = true;
  s.extraction_error = 0;
  const bool rinex = s.message_id == kRinexMessageId;
  if (rinex && !open_rinex_navigation(v)) {
    s.extraction_file_name = kRinexNavigationFile;
    return refuse_extraction_file(v);
  }
  std::FILE* f = open_shared(v.host.work_dir, s.extraction_file_name, ShareMode::WriteDenyWrite);
  if (f == nullptr) {
    if (rinex) close_rinex_navigation(v);
    return refuse_extraction_file(v);
  }
  // The file is written through a pipeline: the lines are formatted off the main thread and
  // handed to the system in large writes, in the order they were written. What it holds reaches
  // the file when the screen is presented (flush_written_files) and when the file is closed.
  // Without a thread for it the file is written here, through its own stream.
  if (auto writer = std::make_unique<OrderedWriter>(f); writer->started()) {
    f = writer->stream();
    if (f == nullptr) return refuse_extraction_file(v);  // no memory for the stream
    s.extraction_writer = std::move(writer);
  }
  show_prompt_message(v, "XTRACT DESTINATION FILE IS " + s.extraction_file_name);
  delay_seconds(v, 1.0f);
  if (!rinex) write_header(f);  // the observation file's header waits for the first epoch
  s.extraction_file = f;
  flush_extraction_file(v);  // the header is in the file at once
  s.accepted_solutions = 0;
  s.total_solutions = 0;
  show_xtract_status(v, s.xtract);
  return true;
}

void end_extraction(Vestor& v, bool bells) {
  ShellState& s = v.shell;
  if (s.xtract && s.message_id == "SVD") write_svd_report(v);
  show_closing(v);
  if (bells) ring_bells(v, 2);
  if (!v.bin.fast_extract && s.message_id != kRinexMessageId) {
    std::string summary = extraction_summary(s.accepted_solutions, s.total_solutions);
    std::fputs(summary.c_str(), s.extraction_file);
  }
  close_extraction_file(v);
  v.bin.fast_extract = false;
  delay_seconds(v, 1.0f);
}

void close_extraction_for_playback(Vestor& v) {
  ShellState& s = v.shell;
  if (s.xtract && s.message_id == "SVD") write_svd_report(v);
  v.bin.fast_extract = false;
  repaint_screen(v);
  show_closing(v);
  close_extraction_file(v);
}

void close_extraction_file(Vestor& v) {
  ShellState& s = v.shell;
  if (s.extraction_file == nullptr) return;
  if (v.rinex.nav_file != nullptr) close_rinex_navigation(v);
  // A failed write or close loses only what the file had not yet received; the session goes on,
  // with the failure kept. The pipeline is closed first (what it holds is written, then the
  // file closed), so that its own result is had; its stream's close then only lets go.
  errno = 0;
  int err = s.extraction_writer != nullptr ? s.extraction_writer->close() : 0;
  if (std::fclose(s.extraction_file) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  if (s.extraction_error == 0) s.extraction_error = err;
  s.extraction_file = nullptr;
  s.extraction_writer.reset();
}
