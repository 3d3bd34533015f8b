// Handlers of the status, test, measurement and command-echo messages: each decodes its record
// from the received frame copy and shows its page. The time tag and the counter are the
// dispatcher's.
#include "binproto/status_decode.h"
#include "binproto/talvex_handlers.h"
#include "binproto/talvex_stores.h"
#include "display/status_pages.h"
#include "vestor.h"

// The frame goes to the store function whole, with no record or page call at this level.
void handle_talvex_1040(Vestor& v, FrameView frame) { store_almanac_message(v, frame); }

// Updates the lasting dead-reckoning settings without showing a page. The second setting scales
// the DRT field of the 1171 page, so a 1071 affects how later 1171 messages are shown.
void handle_talvex_1071(Vestor& v, FrameView frame) { decode_message_1071(v.bin.records, frame); }

void handle_talvex_1100(Vestor& v, FrameView frame) {
  // The record starts zeroed and lives for this call, so nothing from an earlier 1100 can reach
  // the page.
  Record1100 rec{};
  decode_message_1100(frame, rec);
  show_message_1100(v, rec);
}

void handle_talvex_1102_page(Vestor& v, FrameView frame) {
  Record1102 rec{};
  decode_message_1102(frame, rec);
  show_message_1102(v, rec);
}

void handle_talvex_1108(Vestor& v, FrameView frame) {
  Record1108 rec{};
  decode_message_1108(frame, rec);
  show_message_1108(v, rec);
}

void handle_talvex_1110(Vestor& v, FrameView frame) { store_frequency_parameters(v, frame); }

void handle_talvex_1117(Vestor& v, FrameView frame) {
  Record1117 rec{};
  decode_message_1117(frame, rec);
  show_message_1117(v, rec);
}

void handle_talvex_1130(Vestor& v, FrameView frame) {
  Record1130 rec{};
  decode_message_1130(frame, rec);
  show_message_1130(v, rec);
}

void handle_talvex_1135(Vestor& v, FrameView frame) {
  // Decoding has to come first: the page function gets no record and can reach the new values only
  // through v.
  decode_message_1135(v.bin.status, frame);
  show_message_1135(v);
}

void handle_talvex_1136(Vestor& v, FrameView frame) {
  Record1136 rec{};
  // This message has two outputs: the record for the page, and the storage flag in v.bin.status,
  // which stays set or clear until the next 1136.
  decode_message_1136(v.bin.status, frame, rec);
  show_message_1136(v, rec);
}

void handle_talvex_1160(Vestor& v, FrameView frame) { store_frequency_table(v, frame); }

void handle_talvex_1170(Vestor& v, FrameView frame) {
  Record1170 rec{};
  // The status flags go to v and the measured values to rec. Both must be filled before the page
  // call, which receives the two together.
  decode_message_1170(v.bin.status, frame, rec);
  show_message_1170(v, rec);
}

void handle_talvex_1171(Vestor& v, FrameView frame) {
  Record1171 rec{};
  decode_message_1171(v.bin.status, frame, rec);
  show_message_1171(v, rec);
}

void handle_talvex_1180(Vestor& v, FrameView frame) { flash_upload_status(v, frame); }

void handle_talvex_1190(Vestor& v, FrameView frame) {
  Record1190 rec{};
  decode_message_1190(frame, rec);
  show_message_1190(v, rec);
}

void handle_command_echo(Vestor& v, FrameView frame) {
  // One handler serves all the echoed commands, so the number is taken from the frame itself.
  // Frame words count from 1, with the sync word first, which makes word 2 the message number. The
  // echo changes stored bits without a page call.
  decode_command_echo(v.bin.options, v.nav, frame, frame_word(frame, 2));
}
