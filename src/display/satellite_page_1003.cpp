// The visible satellites page (message 1003): DOPs, the visible count and the list of
// satellites with elevation and azimuth under "SV   EL    AZI".
#include <algorithm>

#include "binproto/nav_decode.h"
#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "display/nav_pages.h"
#include "display/seen_frame.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPer1e4Radian = 0.005729577951308232;

// The page's fields, decoded from the latest message's words.
void paint_message_1003(Vestor& v) {
  Record1003 rec{};
  decode_message_1003(kept_frame_words(v.pages.seen_1003), rec);
  // The list has 12 rows: a count above 12 is shown and listed as 12; a count below 0 is shown
  // as it came and lists no row.
  int count = std::clamp<int>(rec.visible_count, 0, kChannelCount);
  int shown_count = std::min<int>(rec.visible_count, kChannelCount);

  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  const uint16_t dops[] = {rec.gdop, rec.pdop, rec.hdop, rec.vdop, rec.tdop};
  for (int k = 0; k < 5; ++k) put_formatted_at(v, 4 + k, 19, "%6.2f", dops[k] * 0.01);
  put_formatted_at(v, 2, 23, "%2d", shown_count);

  for (int k = 0; k < count; ++k) {
    const Record1003::Satellite& s = rec.satellites[k];
    double azimuth = s.azimuth * kDegreesPer1e4Radian;
    if (azimuth < 0) azimuth += 360.0;
    double elevation = s.elevation * kDegreesPer1e4Radian;
    put_formatted_at(v, 2 + k, 46, "%2d", s.satellite);
    put_formatted_at(v, 2 + k, 49, "%5.1f" DEGREE_SIGN, elevation);
    put_formatted_at(v, 2 + k, 56, "%4.0f" DEGREE_SIGN, azimuth);
  }
  for (int k = count; k < kChannelCount; ++k) put_text_at(v, "               ", 2 + k, 46);
}

}  // namespace

// Decoded and painted when seen: the page shows nothing but the latest message.
void show_message_1003(Vestor& v, FrameView frame) {
  if (v.shell.screen_never_seen) return;
  keep_frame_words(v.pages.seen_1003, frame);
  paint_when_seen(v, paint_message_1003);
}
