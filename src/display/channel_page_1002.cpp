// The channel summary page (message 1002): one row per channel under "CH  SV  UVEC  CN", and
// the tracked-channel count in the NVIS field.
#include "binproto/nav_decode.h"
#include "binproto/talvex_words.h"
#include "console/seen_painting.h"
#include "display/nav_pages.h"
#include "display/seen_frame.h"
#include "shown/gps_time.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

// Bit 2 of a channel's status word: V, the channel is tracked.
constexpr uint16_t kTrackedBit = 1u << 2;

// The page's fields, decoded from the latest message's words (with its channel flags).
void paint_message_1002(Vestor& v) {
  Record1002 rec{};
  decode_message_1002(v.nav, kept_frame_words(v.pages.seen_1002), rec);
  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  put_formatted_at(v, 7, 39, "%05d", rec.measurement_sequence);
  put_formatted_at(v, 5, 32, "%4d ", rec.gps_week);
  show_gps_time(v, gps_time_of_week(rec.gps_seconds, rec.gps_nanoseconds), rec.gps_nanoseconds);

  int tracked = 0;
  for (int c = 1; c <= kChannelCount; ++c) {
    const Record1002::Channel& ch = rec.channels[c - 1];
    const ChannelFlags& f = v.nav.channel[static_cast<size_t>(c - 1)];
    int row = 27 + c;
    put_formatted_at(v, row, 2, "%2d", c);
    put_formatted_at(v, row, 6, "%2d", ch.satellite);
    put_formatted_at(v, row, 10, "%1d", f.u);
    put_formatted_at(v, row, 11, "%1d", f.v);
    put_formatted_at(v, row, 12, "%1d", f.e);
    put_formatted_at(v, row, 13, "%1d", f.c);
    put_formatted_at(v, row, 16, "%2d", ch.carrier_to_noise);
    if (f.v) ++tracked;
  }
  put_formatted_at(v, 2, 20, "%2d/", tracked);
}

}  // namespace

// The tracked-channel count follows every message; the fields are decoded and painted when
// seen.
void show_message_1002(Vestor& v, FrameView frame) {
  // Read through a view of fixed length, so that the bounds checks fold away for every frame.
  constexpr size_t kLastStatusWord = Words1002::channel(kChannelCount - 1) + Words1002::kStatus;
  int tracked = 0;
  read_through_fixed_view<kLastStatusWord>(frame, [&](auto words) {
    for (int c = 0; c < kChannelCount; ++c)
      if (frame_word(words, Words1002::channel(c) + Words1002::kStatus) & kTrackedBit) ++tracked;
  });
  v.pages.tracked_channel_count = tracked;
  if (v.shell.screen_never_seen) return;
  keep_frame_words(v.pages.seen_1002, frame);
  paint_when_seen(v, paint_message_1002);
}
