// The differential status page (message 1005): station, age, enable state, health, and the
// satellites with their correction flags under "SV ECULRTI".
#include <algorithm>

#include "console/screen_output.h"
#include "display/nav_pages.h"
#include "shown/page_text.h"
#include "vestor.h"

void show_message_1005(Vestor& v, const Record1005& rec) {
  // The list has 12 rows; a count outside 0-12 is held to them.
  int count = std::clamp<int>(rec.entry_count, 0, kChannelCount);

  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  put_formatted_at(v, 22, 68, "%4d", rec.station_id);
  put_formatted_at(v, 23, 69, "%3d", rec.correction_age);
  put_text_at(v, v.nav.differential_disabled ? "DISABLED" : "ENABLED ", 24, 69);
  put_formatted_at(v, 22, 78, "%1d", v.nav.differential_health ? 1 : 0);

  for (int k = 0; k < count; ++k) {
    const DifferentialEntry& e = v.nav.differential[static_cast<size_t>(k)];
    int row = 28 + k;
    put_formatted_at(v, row, 70, "%2d", e.satellite);
    const uint16_t flags[] = {e.e, e.c, e.u, e.l, e.r, e.t, e.i};
    for (int n = 0; n < 7; ++n) put_formatted_at(v, row, 73 + n, "%1d", flags[n] ? 1 : 0);
  }
  for (int k = count; k < kChannelCount; ++k) put_text_at(v, "           ", 28 + k, 70);
}
