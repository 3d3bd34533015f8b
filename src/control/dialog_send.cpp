/*
 * Sends what the dialogs have built. The binary routes mark command_sent, the TALVEX one only when
 * its send returns 1; the NMEA route sets no mark and pauses instead.
 */
#include "control/dialog_send.h"

#include "binproto/command_send.h"
#include "binproto/frame_send.h"
#include "console/timing.h"
#include "counters/counter_lists.h"
#include "nmea/nmea_sentences.h"
#include "vestor.h"

void send_dialog_command(Vestor& v, uint16_t number) {
  if (send_talvex_command(v, number) == 1) v.dialogs.command_sent = true;
}

void send_korvane_dialog_frame(Vestor& v, uint16_t number) {
  count_korvane_message(v, number);
  send_binary_message(v);
  v.dialogs.command_sent = true;
}

void send_init_sentence(Vestor& v, const char* text) {
  send_counted_nmea(v, "INIT", text);
  delay_seconds(v, kNmeaCommandPause);
}
