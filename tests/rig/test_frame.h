// Builds a received frame for handler tests: words are set by their frame index (word 6 is the
// first data word), the frame is encoded as the receiver sends it and turned back into the
// word array the handlers take.
#pragma once

#include <cstdint>
#include <vector>

class TestFrame {
 public:
  TestFrame(uint16_t number, int data_words)
      : number_(number), data_(static_cast<std::size_t>(data_words), 0) {}

  // Sets frame word i (6 and up) to the low 16 bits of value; negative values are stored in
  // two's complement as the receiver sends them.
  TestFrame& word(int i, long value);
  // Sets words i and i+1 to a 32-bit value, low half first.
  TestFrame& longword(int i, long long value);
  // Sets two characters a word, low byte first, from word i on.
  TestFrame& text(int i, const char* chars, int length);

  // The whole frame as the receiver sends it, low byte first.
  std::vector<uint8_t> bytes() const;
  // The whole frame, header and checksums included, as 16-bit words from word 1.
  std::vector<uint16_t> words() const;

 private:
  uint16_t number_;
  std::vector<uint16_t> data_;
};
