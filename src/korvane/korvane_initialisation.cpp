/*
 * Builds message 201 in the shared outgoing buffer v.bin.out_frame: a frame is begun, its control
 * word stored, any further fields are added, and then the message is counted and sent. The
 * position and cold start commands run the whole sequence, while the static navigation one leaves
 * the last two steps to its caller.
 */
#include "korvane/korvane_initialisation.h"

#include "binproto/frame_send.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "counters/counter_lists.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_words.h"
#include "vestor.h"

namespace {


void count_and_send(Vestor& v) {
  count_korvane_message(v, kKorvaneInitialisation);
  send_binary_message(v);
}

}  // namespace

void begin_korvane_initialisation(Vestor& v, unsigned control_word) {
  begin_binary_frame(v, kKorvaneInitialisation, Korvane201Words::kFrameWords);
  put_word(static_cast<uint16_t>(control_word), v.bin.out_frame, Korvane201Words::kControl);
}

void send_korvane_position_init(Vestor& v) {
  if (v.shell.protocol != KorvaneBinary) return;
  const GeodeticPosition& s = v.position.korvane_shown;
  begin_korvane_initialisation(v, kKorvanePositionControl);
  using W = Korvane201Words;
  // Latitude and longitude are in radians with the datum shift already taken off, as
  // take_navigation leaves them in korvane_shown.
  put_korvane_float48(s.latitude, v.bin.out_frame, W::kLatitude);
  put_korvane_float48(s.longitude, v.bin.out_frame, W::kLongitude);
  // take_korvane_navigation_status refreshes this altitude on 3D fixes only, so after a 2D fix it
  // can differ from s.height.
  put_korvane_float32(v.korvane.initialisation_altitude, v.bin.out_frame, W::kAltitude);
  count_and_send(v);
}

void send_korvane_cold_start_control(Vestor& v) {
  begin_korvane_initialisation(v, v.dialogs.cold_start_disabled ? 0u : kKorvaneColdStartControl);
  count_and_send(v);
}

void prepare_korvane_static_navigation(Vestor& v) {
  bool on = v.dialogs.static_navigation;
  begin_korvane_initialisation(v, on ? kKorvaneStaticNavigationControl : 0u);
  clear_prompt_line(v);
  put_text_at(v, on ? "TURNING STATIC NAV ON " : "TURNING STATIC NAV OFF ", kPromptRow, 1);
}
