// The reduced earth-centred navigation page (message 1009): sequence numbers, position and
// velocity X, Y, Z.
#include "display/nav_pages.h"
#include "shown/page_text.h"
#include "vestor.h"

void show_message_1009(Vestor& v, const Record1009& rec) {
  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  put_formatted_at(v, 7, 39, "%05d", rec.measurement_sequence);
  for (int k = 0; k < 3; ++k) {
    put_formatted_at(v, 18 + k, 8, "%10.1f", rec.position[k] * 0.01);
    put_formatted_at(v, 18 + k, 24, "%6.2f", rec.velocity[k] * 0.01);
  }
}
