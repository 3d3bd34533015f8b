#include "dialogs/nmea_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/dialog.h"
#include "console/status_fields.h"
#include "console/timing.h"
#include "control/altitude_input.h"
#include "control/dgps_questions.h"
#include "control/port_settings.h"
#include "control/position_init.h"
#include "control/receiver_commands.h"
#include "control/time_init.h"
#include "dialogs/talvex_dialogs.h"
#include "nmea/nmea_sentences.h"
#include "vestor.h"

namespace {

using enum ReceiverDialog;

// The identifier of the log controls: XXX, or ??? for all sentences.
constexpr size_t kIdentifierLength = 3;
// The pause after each of the GPS I/O dialogs, sent or cancelled, so the sentence can be read.
constexpr float kAfterDialogSeconds = 1.5f;

// In the raw byte view a repaint only clears the screen: the query and the log controls clear
// it before they send, so the answer starts on a clean screen.
void clear_raw_view(Vestor& v) {
  if (!v.shell.raw_byte_view) return;
  restore_main_colours(v);
  v.host.screen.clear();
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void query_dialog(Vestor& v) {
  auto id = ask_string(v, "MESSAGE ID TO QUERY (XXX)-> ", "", kNmeaCommandTextLength);
  if (!id) return;
  clear_raw_view(v);
  send_counted_nmea(v, "Q", nmea_query_text(*id));
}

void free_sentence_dialog(Vestor& v) {
  auto body = ask_string(v, "$", "", kNmeaCommandTextLength);
  if (!body) return;
  send_counted_nmea(v, "GEN", "$" + *body);
}

// KORVANE NMEA: identifier, enable flag (sent as typed) and interval.
void log_dialog(Vestor& v) {
  auto id = ask_string(v, "MESSAGE ID (XXX, ??? DISABLES ALL) -> ", " ", kIdentifierLength);
  if (!id) return;
  auto flag = ask_char(v, "ENABLE FLAG (A=ENABLE, V=DISABLE) -> ", 'A');
  if (!flag) return;
  auto interval = ask_int(v, "MESSAGE INTERVAL (SEC) -> ", 1);
  if (!interval) return;
  clear_raw_view(v);
  send_counted_nmea(v, "LOG", nmea_log_text(*id, *flag, *interval));
}

// TALVEX NMEA: identifier, connect or disconnect, and the timing when it is to change. An
// answer other than C or D to the LOG question leaves the enable field empty, which the
// receiver reads as no change.
void ilog_dialog(Vestor& v) {
  auto id = ask_string(v, "MESSAGE ID (XXX, ??? DISABLES ALL) -> ", " ", kIdentifierLength);
  if (!id) return;
  if (upper(*id) == "???") {
    clear_raw_view(v);
    send_counted_nmea(v, "LOG", nmea_ilog_text("???", 'V', false, 'T', 0, 0));
    return;
  }
  auto log = ask_char(v, "LOG (C=CONNECT, D=DISCONNECT, N=NO CHANGE) -> ", 'N');
  if (!log) return;
  char flag = 0;
  if (*log == 'C' || *log == 'c') flag = 'A';
  if (*log == 'D' || *log == 'd') flag = 'V';
  auto timing = ask_char(v, "MODIFY TIMING? (Y,N) -> ", 'N');
  if (!timing) return;
  if (*timing != 'Y' && *timing != 'y') {
    clear_raw_view(v);
    send_counted_nmea(v, "LOG", nmea_ilog_text(*id, flag, false, 'T', 0, 0));
    return;
  }
  auto trigger = ask_char(v, "MESSAGE TRIGGER (T=TIME, U=UPDATE) -> ", 'T');
  if (!trigger) return;
  int16_t interval = 0;
  int16_t offset = 0;
  if (*trigger == 'T' || *trigger == 't') {
    auto i = ask_int(v, "MESSAGE INTERVAL (SECS) -> ", 1);
    if (!i) return;
    auto o = ask_int(v, "MESSAGE OFFSET (SECS) -> ", 0);
    if (!o) return;
    interval = *i;
    offset = *o;
  } else if (*trigger != 'U' && *trigger != 'u') {
    return;
  }
  clear_raw_view(v);
  send_counted_nmea(v, "LOG", nmea_ilog_text(*id, flag, true, *trigger, interval, offset));
}

void send_default_logs(Vestor& v) {
  auto logs = nmea_default_logs(v.shell.protocol);
  for (const char* sentence : logs.sentences) send_counted_nmea(v, logs.counter, sentence);
}

// Each GPS I/O key pauses after its dialog, whether it sent or not.
template <void (*Dialog)(Vestor&)>
void then_pause(Vestor& v) {
  Dialog(v);
  delay_seconds(v, kAfterDialogSeconds);
}

void factory_test_reset(Vestor& v) { send_counted_nmea(v, "FTST", "$PTQXFTST,RES,FTST"); }

// Switches the receiver to TALVEX binary; the program's own protocol is changed by Alt+F2.
void protocol_switch(Vestor& v) {
  char text[32];
  std::snprintf(text, sizeof text, "$PTQXIPRO,%d,XBIN", 0);
  send_counted_nmea(v, "IPRO", text);
  delay_seconds(v, kAfterDialogSeconds);
  show_prompt_message(v, "RECEIVER MESSAGE PROTOCOL SET TO TALVEX BINARY");
}

void korvane_dgps_control(Vestor& v) {
  auto d3 = ask_3d_dgps(v);
  if (!d3) return;
  auto d2 = ask_2d_dgps(v);
  if (!d2) return;
  char text[96];
  std::snprintf(text, sizeof text, "$PTQXIDGP,%c,%c,%i,%c,%i,%i", d3->disable == 0 ? 'A' : 'V',
                d3->reset != 0 ? 'A' : 'V', d3->timeout, d2->disable == 0 ? 'A' : 'V',
                d2->timeout, v.dialogs.rtcm_type5);
  send_counted_nmea(v, "IDGP", text);
  delay_seconds(v, kAfterDialogSeconds);
}

// TALVEX NMEA asks the 3D questions of the DGPS control but has no sentence for them.
void talvex_dgps_control(Vestor& v) { ask_3d_dgps(v); }

// TALVEX NMEA has no navigation validity settings: the key asks and sends nothing.
void asks_nothing(Vestor&) {}

// KORVANE NMEA: the 3-SV acquisition flag, sent with the position-hold initialisation.
void korvane_nav_validity(Vestor& v) {
  auto three = ask_int(v, "ENABLE 3 SV NAV FROM ACQUISTION (0=NO, 1=YES) -> ", 0);
  if (!three) return;
  v.dialogs.three_sv_acquisition = *three != 0;
  send_counted_nmea(v, "INIT", v.dialogs.three_sv_acquisition ? "$PTQXINIT,V,A,,,,,,,,,,,,"
                                                               : "$PTQXINIT,V,V,,,,,,,,,,,,");
}

// Sorted by dialog, then protocol (see branches_sorted); rows for TalvexNmea and KorvaneNmea.
constexpr auto kBranches = std::to_array<DialogBranch>({
    {TimeInit, KorvaneNmea, nmea_time_init},
    {TimeInit, TalvexNmea, nmea_time_init},
    {PositionInit, KorvaneNmea, nmea_position_init},
    {PositionInit, TalvexNmea, nmea_position_init},
    {AltitudeInput, KorvaneNmea, nmea_altitude_input},
    {AltitudeInput, TalvexNmea, nmea_altitude_input},
    {FactoryTestReset, TalvexNmea, factory_test_reset},
    {BuiltInTest, TalvexNmea, talvex_nmea_built_in_test},
    {ResetReceiver, KorvaneNmea, nmea_reset_receiver},
    {ResetReceiver, TalvexNmea, nmea_reset_receiver},
    {GpsPorts, KorvaneNmea, korvane_nmea_aux_port_settings},
    {ProtocolSwitch, TalvexNmea, protocol_switch},
    {LogControl, KorvaneNmea, then_pause<log_dialog>},
    {LogControl, TalvexNmea, then_pause<ilog_dialog>},
    {Query, KorvaneNmea, then_pause<query_dialog>},
    {Query, TalvexNmea, then_pause<query_dialog>},
    {NmeaFreeSentence, KorvaneNmea, then_pause<free_sentence_dialog>},
    {NmeaFreeSentence, TalvexNmea, then_pause<free_sentence_dialog>},
    {NmeaDefaultLogs, KorvaneNmea, then_pause<send_default_logs>},
    {NmeaDefaultLogs, TalvexNmea, then_pause<send_default_logs>},
    {NavValidity, KorvaneNmea, korvane_nav_validity},
    {NavValidity, TalvexNmea, asks_nothing},
    {DgpsControl, KorvaneNmea, korvane_dgps_control},
    {DgpsControl, TalvexNmea, talvex_dgps_control},
    {ResetReceiverEeprom, KorvaneNmea, nmea_reset_receiver},
    {ResetReceiverEeprom, TalvexNmea, nmea_reset_receiver},
    {Message1380, KorvaneNmea, send_message_1380},
    {Message1380, TalvexNmea, send_message_1380},
});
static_assert(branches_sorted(kBranches));
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](const DialogBranch& b) { return is_nmea_protocol(b.protocol); }));

}  // namespace

std::span<const DialogBranch> nmea_dialog_branches() { return kBranches; }
