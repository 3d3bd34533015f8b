/*
 * Unpacks a 1102 frame by fixed offsets, 19 words per channel; channel 11's first index is word
 * 234.
 */
#include "files/nav_subframes.h"

SubframeWords decode_subframe_words(FrameView frame) {
  SubframeWords w;
  for (int c = 0; c < kSubframeChannels; ++c) {
    ChannelSubframeWords& ch = w[static_cast<size_t>(c)];
    const int b = 19 * c;
    get_word(ch.first_index, frame, 25 + b);
    get_word(ch.satellite, frame, 28 + b);
    get_long(ch.words[0], frame, 40 + b);
    get_long(ch.words[1], frame, 42 + b);
  }
  return w;
}
