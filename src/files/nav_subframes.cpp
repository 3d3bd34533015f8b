/*
 * Copies each channel's subframe index, satellite and two navigation words out of a 1102 frame as
 * they come, leaving the status bits above the data in place.
 */
#include "files/nav_subframes.h"

#include "binproto/talvex_words.h"

SubframeWords decode_subframe_words(FrameView frame) {
  SubframeWords w;
  for (int c = 0; c < kSubframeChannels; ++c) {
    ChannelSubframeWords& ch = w[static_cast<size_t>(c)];
    using W = Words1102;
    const int b = W::channel(c);
    get_word(ch.first_index, frame, b + W::kSubframeIndex);
    get_word(ch.satellite, frame, b + W::kSatellite);
    get_long(ch.words[0], frame, b + W::kSubframeWords);
    get_long(ch.words[1], frame, b + W::kSubframeWords + 2);
  }
  return w;
}
