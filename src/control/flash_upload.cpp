#include "control/flash_upload.h"

#include <cctype>
#include <cstdio>
#include <span>
#include <string>

#include "binproto/talvex_stores.h"
#include "binproto/talvex_words.h"
#include "console/capture_position.h"
#include "console/dialog.h"
#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "console/repaint_request.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "dispatch/talvex_dispatch.h"
#include "files/file_bytes.h"
#include "files/flash_conversation.h"
#include "files/flash_image.h"
#include "files/send_file.h"
#include "host/shared_file.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr size_t kFileNameLength = 35;
constexpr uint16_t kEscScan = 0x01;
constexpr uint16_t kRepaintScan = 0x2E;
// How long one idle pass waits for a byte or a key.
constexpr double kIdleWaitSeconds = 0.05;

// What the upload has written last on the second prompt line: shown again at its end when the
// upload ends without a message of its own.
struct UploadScreen {
  Vestor& v;
  std::string last;

  void show(const std::string& text) {
    show_line_message(v, kSecondPromptRow, text);
    last = text;
  }
};

// Raises the GPS port to the upload's speed. False when the line cannot run it.
bool raise_baud_rate(Vestor& v) {
  v.serial.gps.baud = kFlashBaud;
  if (v.host.serial.speed_for(kFlashBaud) != kFlashBaud) return false;
  return open_gps_port(v) == 0;
}

void send_bytes(Vestor& v, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) send_byte(v, b);
}

// A key typed meanwhile: Esc (or a stop asked of the program) ends the upload, C repaints the
// screen, any other key is discarded. True when the upload is to end.
bool operator_ends(Vestor& v) {
  if (v.host.presenter.stop_requested()) return true;
  if (!v.host.keyboard.key_waiting()) return false;
  KeyEvent k = read_key(v, false);
  if (k.scan_code == kEscScan) return true;
  if (k.scan_code == kRepaintScan) ask_for_repaint(v, Repaint::Screen);
  return false;
}

std::string formatted(const char* format, const std::string& name) {
  char text[128];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

// What the prompt line says, without its trailing blanks.
std::string prompt_line_text(Vestor& v) {
  std::string text = v.host.screen.row_text(kPromptRow);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Fast mode: the file as it stands, as Alt+S sends it ("SENDING FILE", "FILE SENT"); Esc stops
// it. Its last message is the upload's end message.
std::string fast_mode(Vestor& v) {
  std::FILE* f = choose_send_file(v);
  if (f != nullptr) {
    send_file(v, f);
    std::fclose(f);
  }
  return prompt_line_text(v);
}

// Sends block k of the image with its progress lines.
void send_block(Vestor& v, UploadScreen& screen, const FlashImage& image, uint16_t k) {
  char text[80];
  std::snprintf(text, sizeof text, "SENDING BLOCK:  %hu of %hu BLOCKS!\a", k, image.blocks);
  screen.show(text);
  delay_seconds(v, 0.5f);
  send_bytes(v, image.block(k));
  std::snprintf(text, sizeof text, "BLOCK %hu SENT", k);
  screen.show(text);
}

// The good 1180 frame goes to the TALVEX dispatcher, which counts it and shows its status.
uint16_t dispatch_status_frame(Vestor& v, const FlashConversation& c) {
  int words = c.frame_length / 2;
  v.bin.frame_copy.fill(0);
  for (int i = 1; i <= words; ++i)
    v.bin.frame_copy[static_cast<size_t>(i - 1)] = flash_frame_word(c, i);
  dispatch_talvex_frame(v);
  return flash_frame_word(c, 6);
}

// Slow mode, after the init block: the receiver's status messages drive the blocks.
std::string block_loop(Vestor& v, UploadScreen& screen, const FlashImage& image) {
  FlashConversation c;
  uint16_t block_number = 0;
  double last_heard = wall_clock_seconds(v);
  for (;;) {
    int byte = gps_ring_get(v);
    if (byte >= 0) {
      FlashFrame got = flash_take_byte(c, static_cast<uint8_t>(byte));
      if (got == FlashFrame::HeaderChecksumError || got == FlashFrame::DataChecksumError) {
        ring_bells(v, 1);
        screen.show(got == FlashFrame::HeaderChecksumError ? "HEADER CHECKSUM ERROR"
                                                           : "DATA CHECKSUM ERROR");
      } else if (got == FlashFrame::Good) {
        last_heard = wall_clock_seconds(v);
        uint16_t status = dispatch_status_frame(v, c);
        screen.last = flash_status_line(status);  // as the dispatcher showed it
        if (status == kFlashUploadComplete) return "";
        if (status == kFlashSendNextBlock) {
          if (block_number >= image.blocks) {
            char text[80];
            std::snprintf(text, sizeof text, "NO BLOCK %u IN THE IMAGE OF %hu BLOCKS!\a",
                          block_number + 1u, image.blocks);
            return text;
          }
          send_block(v, screen, image, ++block_number);
          last_heard = wall_clock_seconds(v);
        } else if (status == kFlashResendLastBlock && block_number > 0) {
          send_block(v, screen, image, block_number);
          last_heard = wall_clock_seconds(v);
        }
      }
      continue;
    }
    if (operator_ends(v)) return "USER TERMINATED SEND!\a";
    if (wall_clock_seconds(v) - last_heard >= kFlashQuietSeconds)
      return "NO ANSWER FROM RECEIVER!\a";
    present_screen(v);
    v.host.presenter.wait_for_input(kIdleWaitSeconds);
  }
}

std::string slow_mode(Vestor& v, UploadScreen& screen) {
  std::string name;
  int accepted = 0;
  clear_prompt_line(v);
  enter_string(v, "ENTER XFB FILE NAME -> ", name, accepted, kFileNameLength);
  clear_prompt_line(v);
  if (accepted == 0) return formatted("%s IS NOT A VALID ENTRY!\a", name);
  std::FILE* f = open_shared(v.host.work_dir, name, ShareMode::ReadDenyWrite);
  if (f == nullptr) return formatted("COULDN'T OPEN: %s!\a", name);
  FlashImage image;
  FileBytes file = read_file_bytes(f, kFlashImageLimit);
  std::fclose(f);
  if (file.failed) return formatted("COULDN'T READ: %s!\a", name);
  if (file.too_long) return formatted("IMAGE TOO LARGE: %s!\a", name);
  image.bytes = std::move(file.bytes);
  if (std::string refusal = read_flash_image(image); !refusal.empty()) return refusal;

  send_bytes(v, image.init_block());
  ring_bells(v, 1);
  screen.show("INIT BLOCK SENT");
  return block_loop(v, screen, image);
}

}  // namespace

std::string flash_status_line(uint16_t status) {
  char text[64];
  std::snprintf(text, sizeof text, "MSG 1180: STATUS: %s ", flash_status_text(status));
  return text;
}

void show_flash_status(Vestor& v, uint16_t status) {
  show_line_message(v, kSecondPromptRow, flash_status_line(status));
  delay_seconds(v, 0.5f);
}

void flash_upload_status(Vestor& v, FrameView frame) {
  show_flash_status(v, frame_word(frame, Words1180::kStatus));
}

void flash_upload(Vestor& v) {
  flush_keyboard(v);
  UploadScreen screen{v, ""};
  const uint32_t saved_baud = v.serial.gps.baud;
  // A port closed for a playback stays closed afterwards.
  const bool was_open = v.serial.gps.open;
  std::string end;
  if (!raise_baud_rate(v)) {
    end = "COULDN'T CHANGE BAUD RATE!\a";
  } else {
    clear_second_prompt_line(v);
    auto mode = ask_char(v, "MODE (F=FAST , S=SLOW) -> ", 'F');
    clear_second_prompt_line(v);
    char m = mode ? static_cast<char>(std::toupper(static_cast<unsigned char>(*mode))) : 'F';
    end = m == 'F' ? fast_mode(v) : slow_mode(v, screen);
  }
  if (end.empty()) end = screen.last;
  show_line_message(v, kSecondPromptRow, end);
  delay_seconds(v, 0.5f);
  v.serial.gps.baud = saved_baud;
  if (was_open)
    open_gps_port(v);
  else
    close_gps_port(v);
}
