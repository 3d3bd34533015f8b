/*
 * Moves to the next message protocol, shows the change on the screen and saves the settings.
 */
#include "shell/protocol_select.h"

#include "config/settings_files.h"
#include "console/prompt_line.h"
#include "console/timing.h"
#include "shell/screen_layout.h"
#include "vestor.h"

namespace {

const char* protocol_message(ProtocolMode p) {
  switch (p) {
    case KorvaneBinary: return "VESTOR MESSAGE PROTOCOL SET TO KORVANE BINARY";
    case KorvaneNmea: return "VESTOR MESSAGE PROTOCOL SET TO KORVANE NMEA-0183";
    case TalvexBinary: return "VESTOR MESSAGE PROTOCOL SET TO TALVEX BINARY";
    case TalvexNmea: return "VESTOR MESSAGE PROTOCOL SET TO TALVEX NMEA-0183";
  }
  return "";
}

}  // namespace

void select_next_protocol(Vestor& v) {
  int next = static_cast<int>(v.shell.protocol) * 2;
  // Each protocol is one bit, in stepping order, so doubling gives the next; doubling TalvexNmea
  // goes past the last and wraps to KorvaneBinary.
  v.shell.protocol = next > TalvexNmea ? KorvaneBinary : static_cast<ProtocolMode>(next);
  repaint_screen(v);
  // Comes after the repaint, which could otherwise paint over the message.
  show_prompt_message(v, protocol_message(v.shell.protocol));
  delay_seconds(v, 0.5f);
  save_main_settings(v);
}
