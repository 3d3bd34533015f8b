// Reading binary frames out of a byte stream, as the simulated receiver reads the commands it
// is sent: find the sync bytes 0xFF 0x81, collect the length the word count gives, and keep
// only frames whose header and data checksums are good. A word count that is negative or
// longer than the largest frame (506 data words) is a framing error: the frame is dropped and
// the search for the next sync starts again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ReadFrame {
  uint16_t number = 0;
  uint16_t flags = 0;
  std::vector<uint16_t> data;  // the data words (frame words 6 ... 5+N)
};

struct FrameReader {
  std::vector<uint8_t> bytes;
  size_t expected = 10;
  bool armed = false;
  bool in_frame = false;
  uint32_t good_frames = 0;
  uint32_t bad_frames = 0;  // checksum and framing errors
};

// Takes one byte; true when it completed a good frame, which is then in `out`.
bool read_frame_byte(FrameReader& reader, uint8_t byte, ReadFrame& out);

// Every good frame in a block of bytes, from a fresh reader.
std::vector<ReadFrame> read_all_frames(const std::vector<uint8_t>& bytes,
                                       uint32_t* bad_frames = nullptr);
