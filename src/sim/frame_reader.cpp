/*
 * Picks frames out of a byte stream one byte at a time: it waits for the sync pair, learns the
 * length from the header, then checks the checksums. Progress is kept in the FrameReader, so a
 * frame may be split across calls at any point.
 */
#include "sim/frame_reader.h"

#include "binproto/frame_checksum.h"

namespace {

constexpr size_t kMaxFrameBytes = 1024;
constexpr int kMaxDataWords = 506;

uint16_t word_at(const std::vector<uint8_t>& b, size_t word_index) {
  size_t i = 2 * word_index;
  return static_cast<uint16_t>(b[i] | (b[i + 1] << 8));
}

void restart(FrameReader& r) {
  r.bytes.clear();
  r.in_frame = false;
  r.armed = false;
  r.expected = 10;
}

}  // namespace

bool read_frame_byte(FrameReader& r, uint8_t byte, ReadFrame& out) {
  if (!r.in_frame) {
    if (r.armed && byte == 0x81) {
      r.bytes.assign({0xFF, 0x81});
      r.in_frame = true;
      r.armed = false;
      return false;
    }
    // Set again on every 0xFF, so FF FF 81 still syncs.
    r.armed = (byte == 0xFF);
    return false;
  }
  r.bytes.push_back(byte);
  // Six bytes complete the third word, the word count.
  if (r.bytes.size() == 6) {
    int16_t n = static_cast<int16_t>(word_at(r.bytes, 2));
    if (n < 0 || n > kMaxDataWords) {
      ++r.bad_frames;
      restart(r);
      return false;
    }
    // A frame without data has no data checksum and ends at 10 bytes; 3 data words give 18, and
    // the largest count, 506, gives 1024.
    r.expected = n == 0 ? 10 : static_cast<size_t>(12 + 2 * n);
  }
  if (r.bytes.size() < r.expected || r.bytes.size() < 6) return false;

  std::vector<uint16_t> words(r.bytes.size() / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = word_at(r.bytes, i);
  // The words are already copied out; the restart clears the bytes but keeps the frame counters.
  restart(r);
  std::span<const uint16_t> all(words);
  bool good = frame_checksum(all.subspan(0, 4)) == words[4];
  size_t n = words[2];
  if (good && n > 0) good = frame_checksum(all.subspan(5, n)) == words[5 + n];
  if (!good || words.size() * 2 > kMaxFrameBytes) {
    ++r.bad_frames;
    return false;
  }
  ++r.good_frames;
  out.number = words[1];
  out.flags = words[3];
  out.data.assign(words.begin() + 5, words.begin() + 5 + static_cast<std::ptrdiff_t>(n));
  return true;
}

std::vector<ReadFrame> read_all_frames(const std::vector<uint8_t>& bytes, uint32_t* bad_frames) {
  FrameReader reader;
  std::vector<ReadFrame> frames;
  ReadFrame f;
  for (uint8_t b : bytes)
    if (read_frame_byte(reader, b, f)) frames.push_back(f);
  if (bad_frames) *bad_frames = reader.bad_frames;
  return frames;
}
