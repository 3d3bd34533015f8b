// Handlers of the messages that are handed on or keep only variables: the almanac,
// frequency-standard and flash-upload messages go to their stores, 1071 and 1135 set shared
// words, the command echoes set option bits. The time tag and the counter are the dispatcher's.
#include "binproto/status_decode.h"
#include "binproto/talvex_stores.h"
#include "dispatch/talvex_handlers.h"
#include "display/status_pages.h"
#include "vestor.h"

void handle_talvex_1040(Vestor& v, FrameView frame) { store_almanac_message(v, frame); }

void handle_talvex_1071(Vestor& v, FrameView frame) { decode_message_1071(v.bin.records, frame); }

void handle_talvex_1110(Vestor& v, FrameView frame) { store_frequency_parameters(v, frame); }

void handle_talvex_1135(Vestor& v, FrameView frame) {
  decode_message_1135(v.bin.status, frame);
  show_message_1135(v);
}

void handle_talvex_1160(Vestor& v, FrameView frame) { store_frequency_table(v, frame); }

void handle_talvex_1180(Vestor& v, FrameView frame) { flash_upload_status(v, frame); }

void handle_command_echo(Vestor& v, FrameView frame) {
  decode_command_echo(v.bin.options, v.nav, frame, frame_word(frame, 2));
}
