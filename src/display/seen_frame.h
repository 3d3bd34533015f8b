// Keeping a frame's words for a page that decodes them when it is painted.
#pragma once

#include <algorithm>
#include <cstring>

#include "binproto/word_access.h"
#include "display/page_state.h"

// Keeps the first words of the frame (all a page of kSeenFrameWords words reads).
inline void keep_frame_words(SeenFrameWords& seen, FrameView frame) {
  seen.size = std::min(frame.size(), seen.words.size());
  // A dispatched frame: a copy of known length, which the compiler writes out in place (the
  // received copy and the kept words never overlap, so no call to the library's move).
  if (seen.size == seen.words.size())
    std::memcpy(seen.words.data(), frame.data(), sizeof seen.words);
  else
    std::copy_n(frame.begin(), seen.size, seen.words.begin());
}

// The kept words as the frame's view: a word past the kept ones reads as 0, as it did there.
inline FrameView kept_frame_words(const SeenFrameWords& seen) {
  return {seen.words.data(), seen.size};
}
