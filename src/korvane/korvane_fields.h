// Field readers and writers of KORVANE binary frames. Words are numbered from 1 as in every
// frame (word 6 is the first data word); fields are little-endian, a 32-bit value low word
// first, and the real formats lie in the frame bytes in their own byte order (byte 0 is the low
// byte of the first word). A word outside the frame reads as 0 and is not written.
#pragma once

#include <algorithm>
#include <cstdint>

#include "binproto/word_access.h"
#include "korvane/korvane_float.h"
#include "korvane/korvane_state.h"

uint16_t korvane_word(FrameView frame, int n);
uint32_t korvane_long(FrameView frame, int n);
float korvane_float32(FrameView frame, int n);     // words n, n+1
double korvane_float48(FrameView frame, int n);    // words n ... n+2

void put_korvane_float32(double value, FrameSpan frame, int n);
void put_korvane_float48(double value, FrameSpan frame, int n);

// Keeps the first words of a frame for a page painted when seen.
inline void keep_korvane_frame(KorvaneSeenFrame& seen, FrameView frame) {
  seen.size = std::min(frame.size(), seen.words.size());
  std::copy_n(frame.begin(), seen.size, seen.words.begin());
}

// The kept words as the frame's view: a word past the kept ones reads as 0, as it did there.
inline FrameView kept_korvane_frame(const KorvaneSeenFrame& seen) {
  return {seen.words.data(), seen.size};
}
