/*
 * Picks message frames out of a received byte stream, one byte per call. A sliding window finds
 * the four start bytes, the following bytes are collected until the length derived from word 3 is
 * reached, and the checksums decide the result. All progress lives in the FlashConversation, so
 * one object must serve the whole stream.
 */
#include "files/flash_conversation.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace {

constexpr std::array<uint8_t, 4> kFrameStart{0xFF, 0x81, 0x9C, 0x04};  // sync, 1180

constexpr const char* kStatusTexts[] = {
    "CHECKSUM PASSED",  "CHECKSUM FAILED", "COPYING LOADER",  "WAITING FOR COMMAND",
    "SEND NEXT BLOCK",  "RESEND LAST BLOCK", "UPLOAD COMPLETE",
};

// The sum wraps at 65536; words that include their checksum add up to zero, as 0xFFFE + 0x0002
// does.
uint16_t sum_words(const FlashConversation& c, int first, int last) {
  unsigned sum = 0;
  for (int i = first; i <= last; ++i) sum += flash_frame_word(c, i);
  return static_cast<uint16_t>(sum);
}

// Leaves frame and frame_length alone, so the caller can still read the finished frame.
void restart_search(FlashConversation& c) {
  c.collecting = false;
  c.collect_index = 4;
  c.expected_length = kHeaderOnlyFrameBytes;
}

}  // namespace

uint16_t flash_frame_word(const FlashConversation& c, int i) {
  if (i < 1 || 2 * i > kFrameMaxBytes) return 0;
  // Low byte first: the start bytes 0xFF 0x81 make word 1 0x81FF.
  size_t b = 2 * static_cast<size_t>(i - 1);
  return static_cast<uint16_t>(c.frame[b] | (c.frame[b + 1] << 8));
}

FlashFrame flash_take_byte(FlashConversation& c, uint8_t byte) {
  if (!c.collecting) {
    c.window = {c.window[1], c.window[2], c.window[3], byte};
    if (c.window == kFrameStart) {
      for (size_t i = 0; i < 4; ++i) c.frame[i] = c.window[i];
      c.collecting = true;
      c.window = {};
    }
    return FlashFrame::None;
  }
  c.frame[static_cast<size_t>(c.collect_index++)] = byte;
  // Six bytes complete word 3, the word count.
  if (c.collect_index == 6) {
    auto count = static_cast<int16_t>(flash_frame_word(c, 3));
    c.expected_length = frame_bytes_for_words(count);
    if (c.expected_length > kFrameMaxBytes) {
      restart_search(c);
      return FlashFrame::None;
    }
  }
  if (c.collect_index < c.expected_length) return FlashFrame::None;
  const int words = c.expected_length / 2;
  c.frame_length = c.expected_length;
  FlashFrame result = FlashFrame::Good;
  if (sum_words(c, 1, 5) != 0)
    result = FlashFrame::HeaderChecksumError;
  else if (c.expected_length > 12 && sum_words(c, 6, words) != 0)
    result = FlashFrame::DataChecksumError;
  restart_search(c);
  return result;
}

const char* flash_status_text(uint16_t status) {
  return status < std::size(kStatusTexts) ? kStatusTexts[status] : "UNKNOWN";
}
