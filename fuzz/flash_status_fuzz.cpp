// The receiver's status stream of a slow flash upload as `flash_take_byte` reads it: whatever
// arrives, a frame it reports is a whole message 1180 of the length its word count gives,
// inside the frame buffer, and reported good only when both its checksums hold.
#include "files/flash_conversation.h"
#include "fuzz_program.h"

namespace {

uint16_t sum(const FlashConversation& c, int first, int last) {
  unsigned s = 0;
  for (int i = first; i <= last; ++i) s += flash_frame_word(c, i);
  return static_cast<uint16_t>(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FlashConversation c;
  size_t since_frame = 0;  // bytes taken since the last frame was reported
  for (size_t i = 0; i < size; ++i) {
    ++since_frame;
    const FlashFrame got = flash_take_byte(c, data[i]);
    if (got == FlashFrame::None) continue;
    const int length = c.frame_length;
    fuzz::check(length >= 10 && length <= kFrameMaxBytes && length % 2 == 0, "a frame length");
    fuzz::check(since_frame >= static_cast<size_t>(length), "a frame made of fewer bytes than its length");
    fuzz::check(c.frame[0] == 0xFF && c.frame[1] == 0x81 && c.frame[2] == 0x9C && c.frame[3] == 0x04,
                "a frame that is not a message 1180");
    const auto count = static_cast<int16_t>(flash_frame_word(c, 3));
    fuzz::check(length == (count > 0 ? 12 + 2 * count : 10), "a frame cut from its word count");
    const bool header_good = sum(c, 1, 5) == 0;
    const bool data_good = length == 10 || sum(c, 6, length / 2) == 0;
    const FlashFrame expected = !header_good ? FlashFrame::HeaderChecksumError
                                : !data_good ? FlashFrame::DataChecksumError
                                             : FlashFrame::Good;
    fuzz::check(got == expected, "a frame's checksums judged wrongly");
    since_frame = 0;
  }
  return 0;
}
