/*
 * Each setter ends in word(), which alone checks the range and stores into data_; bytes() encodes
 * that data with zero flags, and words() splits the encoded bytes again, so header and checksums
 * are included.
 */
#include "rig/test_frame.h"

#include <gtest/gtest.h>

#include "binproto/frame_checksum.h"
#include "rig/frames.h"

TestFrame& TestFrame::word(int i, long value) {
  size_t at = static_cast<size_t>(i - 6);
  if (i < 6 || at >= data_.size()) {
    ADD_FAILURE() << "word " << i << " is outside the frame's data";
    return *this;
  }
  data_[at] = static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu);
  return *this;
}

TestFrame& TestFrame::longword(int i, long long value) {
  auto u = static_cast<unsigned long long>(value);
  word(i, static_cast<long>(u & 0xFFFFu));
  word(i + 1, static_cast<long>((u >> 16) & 0xFFFFu));
  return *this;
}

TestFrame& TestFrame::text(int i, const char* chars, int length) {
  // An odd length leaves the last high byte zero: "ABC" with length 3 at word 6 stores 0x4241
  // there and 0x0043 in word 7.
  for (int n = 0; n < length; n += 2) {
    auto lo = static_cast<uint8_t>(chars[n]);
    auto hi = n + 1 < length ? static_cast<uint8_t>(chars[n + 1]) : uint8_t{0};
    word(i + n / 2, lo | (hi << 8));
  }
  return *this;
}

std::vector<uint8_t> TestFrame::bytes() const { return encode_binary_frame(number_, 0, data_); }

std::vector<uint16_t> TestFrame::words() const { return frame_words(bytes()); }
