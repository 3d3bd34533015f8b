#include "files/frequency_standard.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "binproto/command_send.h"
#include "binproto/talvex_stores.h"
#include "binproto/talvex_words.h"
#include "console/dialog.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "files/file_bytes.h"
#include "files/frequency_files.h"
#include "host/shared_file.h"
#include "vestor.h"

namespace {

constexpr size_t kFileNameLength = 35;
constexpr uint16_t kParametersOut = 1110, kTableOut = 1160;
constexpr uint16_t kParametersIn = 1310, kTableIn = 1360;

// Text beyond 127 characters is cut off, not overrun; names from the dialog are asked for with a
// limit of 35.
std::string with_name(const char* format, const std::string& name) {
  char text[128];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

// The 1160 table words into the shared frequency table that the 1360 encoder reads.
void set_shared_table(Vestor& v, const FrequencyTable& t) {
  auto& table = v.bin.records.m1360.table;
  for (size_t i = 0; i < table.size(); ++i) {
    // Byte 0 of a pair is the week code and byte 1 the ppm code, so 0xF60A becomes 0x0A, 0xF6.
    table[i][0] = static_cast<uint8_t>(t.entries[i] & 0xFF);
    table[i][1] = static_cast<uint8_t>(t.entries[i] >> 8);
  }
}

// Writes a store file; the request stays on when the file cannot be created, so that the next
// message of that number tries again.
void store_file(Vestor& v, bool& request, const std::string& name, const char* what,
                const std::string& text) {
  if (!request) return;
  std::FILE* f = open_shared(v.host.work_dir, name, ShareMode::WriteDenyWrite);
  if (f == nullptr) return;
  clear_prompt_line(v);
  // This text is 50 characters long for parameters and table alike, so DONE at column 51 follows
  // its last blank.
  put_text_at(v, what, kPromptRow, 1);
  // Cleared once the file is open and before writing, so a failed write is reported but not tried
  // again.
  request = false;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only at the close, so its result counts too. The close stands
  // first in the condition so that it runs even after a short write.
  written = std::fclose(f) == 0 && written;
  if (written)
    put_text_at(v, "DONE", kPromptRow, 51);
  else
    show_prompt_message(v, with_name("COULDN'T WRITE FILE %s!\a", name));
}

// Reads a load file whole and parses it; nothing after the refusal was shown.
template <typename Read>
std::optional<Read> read_load_file(Vestor& v, const std::string& name, const char* kind,
                                   Read (*parse)(std::string_view)) {
  // Denying writers keeps the file from changing while it is read.
  std::FILE* f = open_shared(v.host.work_dir, name, ShareMode::ReadDenyWrite);
  if (f == nullptr) {
    show_prompt_message(v, with_name("COULDN'T OPEN FILE %s!", name));
    return std::nullopt;
  }
  FileBytes file = read_file_bytes(f, kFrequencyFileLimit);
  std::fclose(f);
  std::string refusal;
  // Read is deduced from the parser passed in, which ties each result type to its own file format.
  Read read{};
  if (file.failed || file.too_long) {
    refusal = std::string("BAD ") + kind + " FILE: " + (file.failed ? "NOT READ" : "TOO LONG") + "!\a";
  } else {
    // The parser sees the bytes through a view without a copy; this holds because the results own
    // their words and text, and file lives until the return.
    read = parse(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    refusal = read.refusal;
  }
  if (!refusal.empty()) {
    show_prompt_message(v, refusal);
    return std::nullopt;
  }
  return read;
}

void load_parameters(Vestor& v, const std::string& name) {
  auto read = read_load_file(v, name, "PARAMETER", parse_parameters_file);
  if (!read) return;
  clear_prompt_line(v);
  put_text_at(v, "LOADING FREQUENCY STANDARD PARAMETERS FROM FILE ... ", kPromptRow, 1);
  // Clears the whole record first, so nothing from an earlier load goes out with the new words.
  v.bin.records.m1310 = {};
  std::copy(read->words.begin(), read->words.end(), v.bin.records.m1310.words.begin());
  put_text_at(v, "DONE", kPromptRow, 53);
  send_talvex_command(v, kParametersIn);
}

void load_table(Vestor& v, const std::string& name) {
  auto read = read_load_file(v, name, "TABLE", parse_table_file);
  if (!read) return;
  clear_prompt_line(v);
  put_text_at(v, "LOADING FREQUENCY STANDARD TABLE DATA FROM FILE ... ", kPromptRow, 1);
  Record1360& rec = v.bin.records.m1360;
  // Only the header words are reset here; the table pairs are overwritten by set_shared_table.
  // Both must be in place before the command is sent.
  rec.words = {};
  std::copy(read->table.header.begin(), read->table.header.end(), rec.words.begin());
  set_shared_table(v, read->table);
  put_text_at(v, "DONE", kPromptRow, 53);
  send_talvex_command(v, kTableIn);
}

// A store checks that the file can be written (opening it to append creates it), a load that
// it can be read.
bool file_usable(Vestor& v, const std::string& name, bool load) {
  // Opening to append leaves an existing file's contents alone, so a store that never gets its
  // answer does not destroy the old file. A new file stays empty until then.
  std::FILE* f = open_shared(v.host.work_dir, name,
                             load ? ShareMode::ReadDenyWrite : ShareMode::AppendDenyWrite);
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Empty means cancelled or refused, and the caller stops on either. Callers must test the optional
// before its value, because 0 is a valid answer.
std::optional<int16_t> ask_zero_or_one(Vestor& v, const char* prompt) {
  auto answer = ask_int(v, prompt, 0);
  if (answer && *answer != 0 && *answer != 1) {
    refuse_answer(v, std::to_string(*answer) + " IS NOT A VALID ENTRY!\a", 1.0f);
    return std::nullopt;
  }
  return answer;
}

}  // namespace

void frequency_standard_dialog(Vestor& v) {
  FilesState& s = v.files;
  // Opening the dialog restores the default names and drops a store still waiting for its answer,
  // even if the operator then cancels.
  s.table_file = kTableFile;
  s.parameters_file = kParametersFile;
  s.store_parameters = false;
  s.store_table = false;

  auto table = ask_zero_or_one(v, "FREQUENCY STANDARD DATA TYPE (0=PARAMETERS, 1=TABLE) -> ");
  if (!table) return;
  auto load = ask_zero_or_one(v, "STORE OR LOAD FREQUENCY STANDARD DATA (0=STORE, 1=LOAD) -> ");
  if (!load) return;
  // A reference into the shared state, so the name typed here is the one store_file uses when the
  // frame arrives.
  std::string& name = *table ? s.table_file : s.parameters_file;
  auto answer = ask_string(v,
                           *table ? "TABLE DATA FILE (FILENAME.TBL) -> "
                                  : "PARAMETER DATA FILE (FILENAME.PAR) -> ",
                           name, kFileNameLength);
  if (!answer) return;
  name = *answer;

  // Checked before anything is asked of the receiver, so a bad name is reported while the operator
  // is still at the dialog.
  if (!file_usable(v, name, *load != 0)) {
    show_prompt_message(v, with_name("COULDN'T OPEN FILE %s!", name));
    return;
  }
  show_prompt_message(v, with_name(*table ? "TABLE DATA FILE IS %s" : "PARAMETER DATA FILE IS %s",
                                   name));
  delay_seconds(v, 1.0f);

  if (*load) {
    if (*table)
      load_table(v, name);
    else
      load_parameters(v, name);
    return;
  }
  if (*table)
    s.store_table = true;
  else
    s.store_parameters = true;
  // Sent after the flag is set, so the answer finds the request on.
  send_talvex_query(v, *table ? kTableOut : kParametersOut);
}

void store_frequency_parameters(Vestor& v, FrameView frame) {
  FrequencyParameters p{};
  for (int i = 0; i < kParameterWords; ++i)
    p[static_cast<size_t>(i)] = frame_word(frame, Words1110::kParameters + i);
  FilesState& s = v.files;
  store_file(v, s.store_parameters, s.parameters_file,
             "STORING FREQUENCY STANDARD PARAMETERS IN FILE ... ",
             format_parameters_file(s.parameters_file, p));
}

void store_frequency_table(Vestor& v, FrameView frame) {
  FrequencyTable t;
  for (int i = 0; i < kTableHeaderWords; ++i)
    t.header[static_cast<size_t>(i)] = frame_word(frame, Words1160::kHeader + i);
  for (int i = 0; i < kTableEntries; ++i)
    t.entries[static_cast<size_t>(i)] = frame_word(frame, Words1160::kEntries + i);
  set_shared_table(v, t);
  FilesState& s = v.files;
  store_file(v, s.store_table, s.table_file, "STORING FREQUENCY STANDARD TABLE DATA IN FILE ... ",
             format_table_file(s.table_file, t));
}
