// Handlers of the navigation, channel, satellite and settings messages: each copies the
// message's record out of the received frame copy, runs its decoding step and shows its page.
// The time tag and the message counter are the dispatcher's.
#include "binproto/nav_decode.h"
#include "binproto/talvex_handlers.h"
#include "display/nav_pages.h"
#include "vestor.h"

void handle_talvex_1000(Vestor& v, FrameView frame) {
  Record1000 rec{};
  decode_message_1000(v.nav, frame, rec);
  show_message_1000(v, rec);
}

void handle_talvex_1001(Vestor& v, FrameView frame) {
  Record1001 rec{};
  decode_message_1001(v.nav, frame, rec);
  show_message_1001(v, rec);
}

void handle_talvex_1002(Vestor& v, FrameView frame) {
  Record1002 rec{};
  decode_message_1002(v.nav, frame, rec);
  show_message_1002(v, rec);
}

void handle_talvex_1003(Vestor& v, FrameView frame) {
  Record1003 rec{};
  decode_message_1003(frame, rec);
  show_message_1003(v, rec);
}

void handle_talvex_1005(Vestor& v, FrameView frame) {
  Record1005 rec{};
  decode_message_1005(v.nav, frame, rec);
  show_message_1005(v, rec);
}

// Channel measurements: nothing is kept or shown; the dispatcher counts the message.
void handle_talvex_1007(Vestor&, FrameView) {}

void handle_talvex_1009(Vestor& v, FrameView frame) {
  Record1009 rec{};
  decode_message_1009(frame, rec);
  show_message_1009(v, rec);
}

void handle_talvex_1011(Vestor& v, FrameView frame) {
  Record1011 rec{};
  decode_message_1011(frame, rec);
  show_message_1011(v, rec);
}

void handle_talvex_1012(Vestor& v, FrameView frame) {
  Record1012 rec{};
  decode_message_1012(v.nav, frame, rec);
  show_message_1012(v, rec);
}
