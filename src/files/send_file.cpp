#include "files/send_file.h"

#include "console/capture_position.h"
#include "console/dialog.h"
#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "host/shared_file.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr size_t kSendFileNameLength = 35;
constexpr uint16_t kEscScan = 0x01;

// After each byte: a key typed meanwhile is read, and Esc stops the send (any other key is
// discarded). A stop asked of the program ends it too.
bool interrupted(Vestor& v) {
  if (v.host.presenter.stop_requested()) return true;
  return v.host.keyboard.key_waiting() && read_key(v, false).scan_code == kEscScan;
}

}  // namespace

std::FILE* choose_send_file(Vestor& v) {
  clear_prompt_line(v);
  auto name = ask_string(v, "SEND FILE NAME -> ", "", kSendFileNameLength);
  if (!name) return nullptr;
  std::FILE* f = open_shared(v.host.work_dir, *name, ShareMode::ReadDenyWrite);
  if (f == nullptr) show_prompt_message(v, "COULDN'T OPEN SEND FILE!\a");
  return f;
}

void send_file(Vestor& v, std::FILE* file) {
  show_prompt_message(v, "SENDING FILE");
  present_screen(v);  // the send holds the loop for as long as the line takes the bytes
  int c = 0;
  while ((c = std::fgetc(file)) != EOF) {
    send_byte(v, static_cast<uint8_t>(c));
    if (interrupted(v)) {
      show_prompt_message(v, "SEND INTERRUPTED");
      return;
    }
  }
  show_prompt_message(v, std::ferror(file) ? "COULDN'T READ SEND FILE!\a" : "FILE SENT");
}

void send_file_command(Vestor& v) {
  std::FILE* f = choose_send_file(v);
  if (f == nullptr) return;
  send_file(v, f);
  std::fclose(f);
}
