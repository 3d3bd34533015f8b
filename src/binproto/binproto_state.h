// State of the binary protocol core: the outgoing frame buffer, the receive frame collector, the
// received frame copy and the dispatcher's flags.
#pragma once

#include <array>
#include <cstdint>

#include "binproto/message_records.h"
#include "binproto/status_records.h"

// Largest frame accepted: 1,024 bytes, 512 words.
constexpr int kFrameMaxBytes = 1024;
constexpr int kFrameMaxWords = kFrameMaxBytes / 2;
// The outgoing frame buffer: the longest frame built (message 1360, 268 words) fits with room.
constexpr int kOutFrameWords = 529;
// Expected length of a frame whose word count has not arrived yet: a header-only frame.
constexpr int kHeaderOnlyFrameBytes = 10;
// A frame's length in bytes from its header's data word count: the header, then the data
// words and their checksum; no data words (or a count that is not positive) a header alone.
constexpr int frame_bytes_for_words(int words) {
  return words > 0 ? 12 + 2 * words : kHeaderOnlyFrameBytes;
}

struct BinprotoState {
  // Outgoing frame buffer, words numbered from 1 (element 0 is word 1).
  std::array<uint16_t, kOutFrameWords> out_frame{};

  // Frame collector. Bytes are stored into 16-bit words as they arrive, low byte first, so the
  // buffer reads as frame words without conversion.
  std::array<uint16_t, kFrameMaxWords> rx_frame{};
  int byte_count = 0;
  int expected_length = kHeaderOnlyFrameBytes;
  bool in_frame = false;
  bool sync_armed = false;

  // Copy of the last good TALVEX frame; the dispatcher and the message handlers read from it.
  std::array<uint16_t, kFrameMaxWords> frame_copy{};

  // Dispatcher filters: while built-in-test wait is on only message 1100 is handled; while fast
  // extract is on only message 1102 is handled.
  bool bit_wait = false;
  bool fast_extract = false;

  // The sent commands' records and option bits (binproto/message_records.h).
  MessageRecords records;
  OptionBits options;
  // What the status messages' decoders keep (binproto/status_records.h).
  StatusFlags status;
};
