// Handlers of received TALVEX messages, one per message number. Each takes the received frame
// copy (words numbered from 1), fills its message record, decodes it and shows its page.
#pragma once

#include <type_traits>

#include "binproto/nav_decode.h"
#include "binproto/status_decode.h"
#include "binproto/word_access.h"
#include "display/nav_pages.h"
#include "display/status_pages.h"
#include "shown/current_fix.h"
#include "vestor.h"

using TalvexHandler = void (*)(Vestor& v, FrameView frame);

// The handler of a message with a record: copy and decode the record out of the frame (with
// the flag variables when the message sets any), then show its page.
template <typename Record, auto decode, auto show>
void handle_record(Vestor& v, FrameView frame) {
  Record rec{};
  if constexpr (std::is_invocable_v<decltype(decode), NavRecords&, FrameView, Record&>)
    decode(v.nav, frame, rec);
  else if constexpr (std::is_invocable_v<decltype(decode), StatusFlags&, FrameView, Record&>)
    decode(v.bin.status, frame, rec);
  else
    decode(frame, rec);
  show(v, rec);
}

// The geodetic solution, the most frequent message, is decoded straight into the snapshot its
// page keeps of the latest one (every field of the record is written, a missing word as 0),
// so it is neither cleared nor copied per frame. It is also the rover's current fix, told to an
// NTRIP caster.
inline void handle_talvex_1000(Vestor& v, FrameView frame) {
  Record1000& rec = v.pages.seen_1000.rec;
  decode_message_1000(v.nav, frame, rec);
  show_message_1000(v, rec);
  note_talvex_fix(v);
}

// Navigation, channel, satellite and settings messages.
inline constexpr TalvexHandler handle_talvex_1001 =
    handle_record<Record1001, decode_message_1001, show_message_1001>;
// The channel summary and the visible satellites are decoded when their pages are painted.
inline constexpr TalvexHandler handle_talvex_1002 = show_message_1002;
inline constexpr TalvexHandler handle_talvex_1003 = show_message_1003;
inline constexpr TalvexHandler handle_talvex_1005 =
    handle_record<Record1005, decode_message_1005, show_message_1005>;
inline constexpr TalvexHandler handle_talvex_1009 =
    handle_record<Record1009, decode_message_1009, show_message_1009>;
inline constexpr TalvexHandler handle_talvex_1011 =
    handle_record<Record1011, decode_message_1011, show_message_1011>;
inline constexpr TalvexHandler handle_talvex_1012 =
    handle_record<Record1012, decode_message_1012, show_message_1012>;

// Channel measurements: nothing is kept or shown; the dispatcher counts the message.
inline void handle_talvex_1007(Vestor&, FrameView) {}

// Status, test, measurement and configuration-report messages.
inline constexpr TalvexHandler handle_talvex_1100 =
    handle_record<Record1100, decode_message_1100, show_message_1100>;
inline constexpr TalvexHandler handle_talvex_1102_page =
    handle_record<Record1102, decode_message_1102, show_message_1102>;
inline constexpr TalvexHandler handle_talvex_1108 =
    handle_record<Record1108, decode_message_1108, show_message_1108>;
inline constexpr TalvexHandler handle_talvex_1117 =
    handle_record<Record1117, decode_message_1117, show_message_1117>;
inline constexpr TalvexHandler handle_talvex_1130 =
    handle_record<Record1130, decode_message_1130, show_message_1130>;
inline constexpr TalvexHandler handle_talvex_1136 =
    handle_record<Record1136, decode_message_1136, show_message_1136>;
inline constexpr TalvexHandler handle_talvex_1170 =
    handle_record<Record1170, decode_message_1170, show_message_1170>;
inline constexpr TalvexHandler handle_talvex_1171 =
    handle_record<Record1171, decode_message_1171, show_message_1171>;
inline constexpr TalvexHandler handle_talvex_1190 =
    handle_record<Record1190, decode_message_1190, show_message_1190>;
void handle_talvex_1040(Vestor& v, FrameView frame);
void handle_talvex_1071(Vestor& v, FrameView frame);
void handle_talvex_1110(Vestor& v, FrameView frame);
void handle_talvex_1135(Vestor& v, FrameView frame);
void handle_talvex_1160(Vestor& v, FrameView frame);
void handle_talvex_1180(Vestor& v, FrameView frame);
// The receiver's echo of a command (1200-1331): its option bits into the command's variables.
void handle_command_echo(Vestor& v, FrameView frame);
