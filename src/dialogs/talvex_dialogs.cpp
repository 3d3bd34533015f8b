// The TALVEX binary branches of the receiver command dialogs. Each asks its questions through
// the dialog shape (an Esc or an empty answer ends it with nothing sent), fills the command's
// record and option bits and sends it with the one send sequence; a branch that sent sets
// v.dialogs.command_sent.
#include "dialogs/talvex_dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "binproto/command_send.h"
#include "binproto/talvex_words.h"
#include "config/field_name_select.h"
#include "console/dialog.h"
#include "console/timing.h"
#include "console/truncation.h"
#include "control/altitude_input.h"
#include "control/correction_forwarding.h"
#include "control/dgps_questions.h"
#include "control/dialog_send.h"
#include "control/port_settings.h"
#include "control/position_init.h"
#include "control/receiver_commands.h"
#include "control/satellite_selection.h"
#include "control/scaled_words.h"
#include "control/time_init.h"
#include "counters/counter_table.h"
#include "vestor.h"

namespace {

constexpr float kCommandPause = 1.5f;
constexpr uint16_t kLogBaseFlags = 0x0700;
constexpr uint16_t kLogConnect = 0x4000;
constexpr uint16_t kLogDisconnect = 0x8000;
constexpr uint16_t kLogTiming = 0x2000;

// The records below are filled in their word order; their fields stand where the layouts of
// the commands put them.
static_assert(record_word(Words1213::kSelectionLow) == 1 &&
              record_word(Words1213::kSelectionHigh) == 2 && record_word(Words1213::kStore) == 3);
static_assert(record_word(Words1214::kTimeout) == 2 && record_word(Words1216::kTimeout) == 2);
static_assert(record_word(Words1217::kMinimumSatellites) == 2 &&
              record_word(Words1217::kMaxEhpe) == 3 && record_word(Words1217::kMaxEvpe) == 5);
static_assert(record_word(Words1331::kNmea) == 2);

uint16_t low_bit(int answer) { return static_cast<uint16_t>(answer & 1); }
bool yes(char answer) { return std::toupper(static_cast<unsigned char>(answer)) == 'Y'; }

// Metres to whole centimetres, truncated; an answer past the 32-bit range (or not a number)
// stops at its end instead of converting to an undefined value.
int32_t centimetres(float metres) { return truncated_int32(static_cast<double>(metres) * 100.0); }

void send(Vestor& v, uint16_t number) { send_dialog_command(v, number); }

void send_log(Vestor& v, const LogRequest& request) {
  send_talvex_log_request(v, request);
  v.dialogs.command_sent = true;
}

// F6: the factory test reset, with the confirmation word the receiver requires.
void factory_test_reset(Vestor& v) { send(v, 1304); }

// F11 and Alt+R: the restart, the EEPROM question only with Alt+R. The counters are cleared
// first, also when the operator then cancels.
void reset_receiver(Vestor& v, bool ask_eeprom) {
  clear_message_counters(v);
  std::array<uint16_t, 4> bits{};
  auto ram = ask_char(v, "INVALIDATE RAM (Y,N) -> ", 'N');
  if (!ram) return;
  bits[0] = yes(*ram);
  if (ask_eeprom) {
    auto eeprom = ask_char(v, "INVALIDATE EEPROM (Y,N) -> ", 'N');
    if (!eeprom) return;
    bits[1] = yes(*eeprom);
  }
  auto rtc = ask_char(v, "INVALIDATE RTC (Y,N) -> ", 'N');
  if (!rtc) return;
  bits[2] = yes(*rtc);
  auto cold = ask_char(v, "FORCE COLD START (Y,N) -> ", 'N');
  if (!cold) return;
  bits[3] = yes(*cold);
  v.bin.records.m1303 = {};
  v.bin.options.m1303 = bits;
  send(v, 1303);
}
void reset_without_eeprom(Vestor& v) { reset_receiver(v, false); }
void reset_with_eeprom(Vestor& v) { reset_receiver(v, true); }

// Shift+F2: the receiver switches to TALVEX NMEA; the program's own protocol stays.
void protocol_switch(Vestor& v) {
  v.bin.records.m1331.words = {0, 0, 1};
  send(v, 1331);
  show_prompt_message(v, "RECEIVER MESSAGE PROTOCOL SET TO TALVEX NMEA-0183");
}

// Shift+F3: connect, disconnect or retime the output of one message.
void log_control(Vestor& v) {
  CommandDialogState& d = v.dialogs;
  d.log_flags = 0;
  auto id = ask_int(v, "MESSAGE ID (XXXX, 65535 DISABLES ALL, 0 ENTER BY FIELD NAME) -> ", 0);
  if (!id) return;
  d.log_message = static_cast<uint16_t>(*id);
  if (d.log_message == 0) {
    d.log_message = select_message_by_field_name(v);
    if (d.log_message == 0) return;
  }
  auto log = ask_char(v, "LOG (C=CONNECT, D=DISCONNECT, N=NO CHANGE) -> ", 'N');
  if (!log) return;
  char action = static_cast<char>(std::toupper(static_cast<unsigned char>(*log)));
  if (action == 'C') d.log_flags |= kLogConnect;
  if (action == 'D') d.log_flags |= kLogDisconnect;
  auto timing = ask_char(v, "MODIFY TIMING? (Y,N) -> ", 'Y');
  if (!timing) return;
  if (yes(*timing)) {
    d.log_flags |= kLogTiming;
    auto trigger = ask_char(v, "MESSAGE TRIGGER (T=TIME, U=UPDATE) -> ", 'T');
    if (!trigger) return;
    char t = static_cast<char>(std::toupper(static_cast<unsigned char>(*trigger)));
    if (t == 'T') {
      d.log_trigger = 0;
      auto interval = ask_int(v, "MESSAGE INTERVAL (SECS) -> ", 1);
      if (!interval) return;
      d.log_interval = *interval;
      auto offset = ask_int(v, "MESSAGE OFFSET (SECS) -> ", 0);
      if (!offset) return;
      d.log_offset = *offset;
    } else if (t == 'U') {
      d.log_trigger = 1;
      d.log_interval = 0;
      d.log_offset = 0;
    } else {
      return;
    }
  } else {
    d.log_trigger = d.log_interval = d.log_offset = 0;
  }
  if (d.log_flags == 0) return;
  d.log_flags |= kLogBaseFlags;
  send_log(v, {d.log_message, d.log_flags, static_cast<uint16_t>(d.log_trigger),
               static_cast<uint16_t>(d.log_interval), static_cast<uint16_t>(d.log_offset)});
  delay_seconds(v, kCommandPause);
}

// Shift+F4: ask the receiver to send one message once.
void query(Vestor& v) {
  auto id = ask_int(v, "MESSAGE ID TO QUERY (XXXX) -> ", 0);
  if (!id) return;
  send_talvex_query(v, static_cast<uint16_t>(*id));
  v.dialogs.command_sent = true;
  delay_seconds(v, kCommandPause);
}

// Shift+F9: start or stop the channel measurements (1007), once a second.
void pseudo_ranges(Vestor& v) {
  auto e = ask_int(v, "ENABLE PSEUDORANGE OUTPUT (0=NO, 1=YES) -> ", 1);
  if (!e) return;
  CommandDialogState& d = v.dialogs;
  d.pseudo_range_output = *e != 0;
  d.log_message = 1007;
  d.log_flags = d.pseudo_range_output ? 0x6700 : 0xA700;
  d.log_trigger = 0;
  d.log_offset = 0;
  d.log_interval = 1;
  send_log(v, {d.log_message, d.log_flags, 0, 1, 0});
}

// Ctrl+F1: the criteria a solution must meet to be reported valid.
void nav_validity(Vestor& v) {
  auto altitude = ask_int(v, "ALTITUDE USE NOT ALLOWED (0=NO, 1=YES) -> ", 0);
  if (!altitude) return;
  auto dgps = ask_int(v, "DGPS REQUIRED (0=NO, 1=YES) -> ", 0);
  if (!dgps) return;
  auto sats = ask_int(v, "MINIMUM SATS USED (0-12) -> ", 0);
  if (!sats) return;
  auto horizontal = ask_float(v, "MAX EXPECTED HORIZ POS ERROR (0-1000 M) -> ", 10.0f);
  if (!horizontal) return;
  auto vertical = ask_float(v, "MAX EXPECTED VERT POS ERROR (0-1000 M) -> ", 25.0f);
  if (!vertical) return;
  v.nav.validity_a = low_bit(*altitude);
  v.nav.validity_d = low_bit(*dgps);
  int32_t h = centimetres(*horizontal);
  int32_t vt = centimetres(*vertical);
  v.bin.records.m1217.words = {0,
                               0,
                               static_cast<uint16_t>(*sats),
                               low_word(h),
                               high_word(h),
                               low_word(vt),
                               high_word(vt)};
  send(v, 1217);
}

// Ctrl+F2: the platform dynamics class; other numbers end the dialog without a message.
void platform_type(Vestor& v) {
  auto type = ask_int(v, "PLATFORM DYNAMICS TYPE (0=DEFAULT, 2=LOW, 5=MED, 6=HIGH) -> ", 0);
  if (!type) return;
  if (*type != 0 && *type != 2 && *type != 5 && *type != 6) return;
  v.bin.records.m1220.value = static_cast<uint32_t>(*type) << 16;
  send(v, 1220);
}

// Ctrl+F3: the four navigation options, each on only when answered exactly 1.
void nav_config(Vestor& v) {
  constexpr const char* kQuestions[] = {
      "DISABLE HELD ALTITUDE (0=NO, 1=YES) -> ",
      "DISABLE GROUND TRACK SMOOTHING (0=NO, 1=YES) -> ",
      "DISABLE POSITION PINNING (0=NO, 1=YES) -> ",
      "MAXIMIZE MEASUREMENT QUALITY/QUANTITY (0=QUANTITY, 1=QUALITY) -> ",
  };
  for (size_t k = 0; k < std::size(kQuestions); ++k) {
    auto answer = ask_int(v, kQuestions[k], 0);
    if (!answer) return;
    v.bin.options.m1221[k] = *answer == 1 ? 1 : 0;
  }
  v.bin.records.m1221 = {};
  send(v, 1221);
}

// Ctrl+F5: whether the receiver may start cold by itself, and after how long.
void cold_start(Vestor& v) {
  auto disabled = ask_int(v, "COLD START DISABLED (0=NO, 1=YES) -> ", 0);
  if (!disabled) return;
  v.dialogs.cold_start_disabled = low_bit(*disabled) != 0;
  auto timeout = ask_int(v, "COLD START TIMEOUT (SEC) -> ", 120);
  if (!timeout) return;
  v.dialogs.cold_start_timeout = *timeout;
  v.bin.records.m1216.words = {0, 0, static_cast<uint16_t>(v.dialogs.cold_start_timeout)};
  v.bin.options.m1216 = v.dialogs.cold_start_disabled ? 1 : 0;
  send(v, 1216);
}

// Ctrl+F9: toggle one satellite (0 enables all) and send both masks.
void sv_selection(Vestor& v) {
  auto n = ask_int(v, "SV TO TOGGLE (1-32, 0 ENABLES ALL) -> ", 0);
  if (!n) return;
  auto store = ask_int(v, "STORE LIST IN EEPROM (0=NO, 1=YES) -> ", 0);
  if (!store) return;
  CommandDialogState& d = v.dialogs;
  toggle_satellite(d, *n);
  v.bin.records.m1213.words = {0, d.satellite_mask_low, d.satellite_mask_high,
                               static_cast<uint16_t>(*store != 0 ? 1 : 0)};
  send(v, 1213);
}

// Ctrl+F10: 3D DGPS control and the length of the forwarded correction messages.
void dgps_control(Vestor& v) {
  auto d3 = ask_3d_dgps(v);
  if (!d3) return;
  auto length = ask_int(v, "MSG 1351 LENGTH (0-32 WORDS) -> ", 20);
  if (!length) return;
  v.shell.correction_length = accept_correction_length(*length, v.shell.correction_length);
  v.bin.options.m1214 = {low_bit(d3->disable), low_bit(d3->reset)};
  v.bin.records.m1214.words = {0, 0, static_cast<uint16_t>(d3->timeout)};
  send(v, 1214);
}

// Ctrl+F11: seconds off in each second of the power duty cycle.
void power_management(Vestor& v) {
  auto duty = ask_int(v, "POWER MANAGEMENT DUTY CYCLE (0-4 secs off, 0=disable) -> ", 0);
  if (!duty) return;
  v.bin.records.m1317.value = static_cast<uint32_t>(static_cast<uint16_t>(*duty)) << 16;
  send(v, 1317);
}

using enum ReceiverDialog;

// Sorted by dialog (see branches_sorted).
constexpr auto kBranches = std::to_array<DialogBranch>({
    {TimeInit, TalvexBinary, talvex_time_init},
    {PositionInit, TalvexBinary, talvex_position_init},
    {AltitudeInput, TalvexBinary, talvex_altitude_input},
    {FactoryTestReset, TalvexBinary, factory_test_reset},
    {DeadReckoning, TalvexBinary, talvex_dead_reckoning},
    {BuiltInTest, TalvexBinary, talvex_built_in_test},
    {ResetReceiver, TalvexBinary, reset_without_eeprom},
    {GpsPorts, TalvexBinary, talvex_port_settings},
    {ProtocolSwitch, TalvexBinary, protocol_switch},
    {LogControl, TalvexBinary, log_control},
    {Query, TalvexBinary, query},
    {PseudoRanges, TalvexBinary, pseudo_ranges},
    {NavValidity, TalvexBinary, nav_validity},
    {PlatformType, TalvexBinary, platform_type},
    {NavConfig, TalvexBinary, nav_config},
    {ColdStart, TalvexBinary, cold_start},
    {ElevationMask, TalvexBinary, talvex_elevation_mask},
    {SvSelection, TalvexBinary, sv_selection},
    {DgpsControl, TalvexBinary, dgps_control},
    {PowerManagement, TalvexBinary, power_management},
    {ResetReceiverEeprom, TalvexBinary, reset_with_eeprom},
    {Message1380, TalvexBinary, send_message_1380},
});
static_assert(branches_sorted(kBranches));
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](const DialogBranch& b) { return is_talvex_protocol(b.protocol) && is_binary_protocol(b.protocol); }));

}  // namespace

std::span<const DialogBranch> talvex_dialog_branches() { return kBranches; }

void send_message_1380(Vestor& v) {
  v.bin.records.m1380.words = {1};
  send(v, 1380);
}
