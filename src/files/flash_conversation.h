// The receiver's side of a slow flash upload as the program reads it: the received bytes are
// searched for the start of a message 1180 frame (0xFF 0x81 0x9C 0x04), the frame is collected
// to the length its word count gives and its checksums are checked. Pure: no screen, no port.
#pragma once

#include <array>
#include <cstdint>

#include "binproto/binproto_state.h"

enum class FlashFrame { None, HeaderChecksumError, DataChecksumError, Good };

struct FlashConversation {
  bool collecting = false;
  std::array<uint8_t, 4> window{};  // the last four bytes, oldest first
  // The frame being collected, as bytes; a complete good frame stays here until the next byte.
  std::array<uint8_t, kFrameMaxBytes> frame{};
  int collect_index = 4;
  int expected_length = kHeaderOnlyFrameBytes;
  int frame_length = 0;  // bytes of the frame completed last
};

// Takes one received byte. `Good` when it completed a frame whose checksums hold: its words
// are then `flash_frame_word`. A frame whose word count would not fit the frame buffer is
// dropped and the search starts again.
FlashFrame flash_take_byte(FlashConversation& c, uint8_t byte);

// Word i (from 1) of the frame collected last.
uint16_t flash_frame_word(const FlashConversation& c, int i);

// The text of a flash status (message 1180 word 6): "CHECKSUM PASSED" ... "UPLOAD COMPLETE".
// Values above 6 have no text of their own: "UNKNOWN".
const char* flash_status_text(uint16_t status);

constexpr uint16_t kFlashSendNextBlock = 4;
constexpr uint16_t kFlashResendLastBlock = 5;
constexpr uint16_t kFlashUploadComplete = 6;
