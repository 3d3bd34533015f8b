/*
 * Works on the one outgoing buffer, which must hold a header and its data words before
 * send_binary_message runs. That function adds the checksums, passes the words to the serial port
 * byte by byte and then updates the screen. The count in word 3 decides how much is sent, and the
 * flags in word 4 choose the status text.
 */
#include "binproto/frame_send.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "binproto/frame_checksum.h"
#include "console/screen_output.h"
#include "counters/counter_table.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr int kLinkStatusRow = 20;
constexpr int kLinkStatusCol = 70;
constexpr uint16_t kAllDisconnect = 0xFFFF;

// Flags patterns in the order they are tested; the first that matches names the frame.
struct FlagsText {
  uint16_t mask;
  const char* format;
};
// A row matches when all its mask bits are set, so the two-bit timing masks must precede their
// single bits: with 0x8000 tested first, flags 0xA000 would read DISC instead of LOGD.
constexpr FlagsText kFlagsTexts[] = {
    {0xA000, "%4s LOGD"},  // disconnect with timing
    {0x6000, "%4s LOGC"},  // connect with timing
    {0x8000, "%4s DISC"},
    {0x4000, "%4s CONN"},
    {0x0800, "%4s QERY"},
    {0x1000, "%4s LOG "},
    {0x2000, "%4s LOG "},
};

}  // namespace

void begin_binary_frame(Vestor& v, uint16_t number, int total_words) {
  auto& f = v.bin.out_frame;
  if (total_words > 0) std::fill_n(f.begin(), std::min<int>(total_words, kOutFrameWords), 0);
  f[0] = kFrameSync;
  f[1] = number;
  f[2] = static_cast<uint16_t>(total_words > 5 ? total_words - 6 : 0);
  f[3] = static_cast<uint16_t>((f[3] & 0x00FF) | 0x1000);
}

std::string link_status_text(uint16_t number, uint16_t flags) {
  if (number == kAllDisconnect) return "ALL DISC ";
  char digits[8];
  std::snprintf(digits, sizeof digits, "%4d", static_cast<int16_t>(number));
  const char* format = "%4s SENT";
  for (const FlagsText& t : kFlagsTexts) {
    if ((flags & t.mask) == t.mask) {
      format = t.format;
      break;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, format, digits);
  return text;
}

void send_binary_message(Vestor& v) {
  auto& f = v.bin.out_frame;
  std::span<uint16_t> words(f);
  // Makes the five header words sum to 0: for a query of 1000, 0x81FF + 0x03E8 + 0 + 0x0F00 =
  // 0x94E7, so word 5 becomes 0x6B19.
  f[4] = frame_checksum(words.first(4));
  int n = f[2];
  int length_words = 5;
  if (n != 0) {
    // A count past the buffer would send memory that is not part of any frame.
    if (n > kOutFrameWords - 6) return;
    f[static_cast<size_t>(5 + n)] = frame_checksum(words.subspan(5, static_cast<size_t>(n)));
    length_words = n + 6;
  }
  for (int i = 0; i < length_words; ++i) {
    uint16_t w = f[static_cast<size_t>(i)];
    send_byte(v, static_cast<uint8_t>(w & 0xFF));
    send_byte(v, static_cast<uint8_t>(w >> 8));
  }
  // The frame has already gone out here; the raw byte view skips just the screen updates.
  if (v.shell.raw_byte_view) return;
  put_text_at(v, link_status_text(f[1], f[3]), kLinkStatusRow, kLinkStatusCol);
  if (!v.shell.menu_shown) show_counter_table(v);
}
