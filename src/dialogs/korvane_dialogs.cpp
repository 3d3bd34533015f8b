// The KORVANE binary branches of the receiver command dialogs. Each asks its questions through
// the dialog shape (a cancelled or empty answer ends it with nothing sent), builds its command
// in the outgoing frame buffer after begin_binary_frame, counts it and sends it.
#include "dialogs/korvane_dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "binproto/frame_send.h"
#include "binproto/word_access.h"
#include "console/dialog.h"
#include "console/screen_output.h"
#include "control/altitude_input.h"
#include "control/dgps_questions.h"
#include "control/port_settings.h"
#include "control/position_init.h"
#include "control/receiver_commands.h"
#include "control/satellite_selection.h"
#include "control/time_init.h"
#include "counters/counter_lists.h"
#include "dialogs/talvex_dialogs.h"
#include "korvane/korvane_initialisation.h"
#include "korvane/korvane_words.h"
#include "vestor.h"

namespace {

// The message number given both to begin_binary_frame and to the counter, so the frame and its
// count agree for the three requests built on begin_request.
constexpr uint16_t kRequest = 213;
constexpr const char* kYesNo = " (0=NO, 1=YES) -> ";

// Keeps the low 16 bits of the value, so a negative answer goes out in two's complement: -1
// becomes 65535.
uint16_t word_of(int value) { return static_cast<uint16_t>(value); }

FrameSpan out(Vestor& v) { return v.bin.out_frame; }

// Expects the finished message in the outgoing frame buffer: number only selects the counter, and
// the send takes nothing but v. Dialogs that send through another helper have to set command_sent
// themselves.
void count_and_send(Vestor& v, uint16_t number) {
  count_korvane_message(v, number);
  send_binary_message(v);
  v.dialogs.command_sent = true;
}

// Message 213 asking the receiver for a kind of output: word 6 the kind, then its words.
void begin_request(Vestor& v, uint16_t kind) {
  // The frame has to be begun before any word is put, so callers add their own words after this
  // returns.
  begin_binary_frame(v, kRequest, Korvane213Words::kFrameWords);
  put_word(kind, out(v), Korvane213Words::kKind);
}

// The answers stay in locals until the last question is answered, so cancelling at any of the four
// leaves the stored settings as they were.
void pseudo_ranges(Vestor& v) {
  auto e = ask_int(v, std::string("ENABLE PSEUDORANGE OUTPUT") + kYesNo, 1);
  if (!e) return;
  auto c = ask_int(v, std::string("ENABLE SATELLITE CLOCK CORRECTIONS") + kYesNo, 1);
  if (!c) return;
  auto t = ask_int(v, std::string("ENABLE TROPOSPHERIC AND IONOSPHERIC CORRECTIONS") + kYesNo, 1);
  if (!t) return;
  auto d = ask_int(v, std::string("ENABLE DGPS CORRECTIONS") + kYesNo, 1);
  if (!d) return;
  CommandDialogState& s = v.dialogs;
  s.pseudo_range_output = *e != 0;
  s.clock_corrections = *c != 0;
  s.atmosphere_corrections = *t != 0;
  s.dgps_corrections = *d != 0;
  begin_request(v, 111);
  using W = Korvane213Words;
  // Bit 2 is set whatever the answer: 1 gives 5 and 0 gives 4, so switching the output off still
  // sends a non-zero options word.
  put_word(word_of(*e | 4), out(v), W::kOptions);
  put_long(static_cast<uint32_t>(int32_t{*e}), out(v), W::kPseudoRanges);
  // One bit for each correction, from bit 8 up: clock 1, atmosphere 0 and DGPS 1 give 0x100 +
  // 0x400 = 0x500.
  put_word(word_of((*c << 8) | (*t << 9) | (*d << 10)), out(v), W::kCorrections);
  count_and_send(v, kRequest);
}

// Asks no question, so there is no way to cancel it. The options word 5 is the value pseudo_ranges
// builds for the answer 1.
void ephemeris_request(Vestor& v) {
  begin_request(v, 112);
  put_word(5, out(v), Korvane213Words::kOptions);
  put_word(1, out(v), Korvane213Words::kPseudoRanges);
  count_and_send(v, kRequest);
  show_prompt_message(v, "REQUESTING EPHEMERIS");
}

void iono_utc_request(Vestor& v) {
  begin_request(v, 113);
  put_word(5, out(v), Korvane213Words::kOptions);
  put_word(1, out(v), Korvane213Words::kPseudoRanges);
  show_prompt_message(v, "REQUESTING IONO AND UTC DATA");
  count_and_send(v, kRequest);
}

void nav_validity(Vestor& v) {
  auto three = ask_int(v, std::string("ENABLE 3 SV NAV FROM ACQUISTION") + kYesNo, 0);
  if (!three) return;
  // The sender is given only v, so the answer must be stored before the call.
  v.dialogs.three_sv_acquisition = *three != 0;
  send_korvane_position_init(v);
  v.dialogs.command_sent = true;
}

void nav_config(Vestor& v) {
  auto on = ask_int(v, std::string("STATIC NAV ENABLED") + kYesNo, 0);
  if (!on) return;
  v.dialogs.static_navigation = *on != 0;
  // Prepares the message from the flag just stored; it is counted and sent separately below, as
  // message 201.
  prepare_korvane_static_navigation(v);
  count_and_send(v, 201);
}

void cold_start(Vestor& v) {
  auto disabled = ask_int(v, std::string("COLD START DISABLED") + kYesNo, 0);
  if (!disabled) return;
  v.dialogs.cold_start_disabled = *disabled != 0;
  send_korvane_cold_start_control(v);
  v.dialogs.command_sent = true;
}

// The satellites whose enable bit is clear, "%2d " each, 1-16 then 17-32.
std::string disabled_satellites(const CommandDialogState& s) {
  std::string text;
  for (int n = 1; n <= 32; ++n) {
    // A set bit means enabled. Satellite 16 is bit 15 of the low mask and satellite 17 is bit 0 of
    // the high one.
    uint16_t mask = n <= 16 ? s.satellite_mask_low : s.satellite_mask_high;
    int bit = (n - 1) % 16;
    if ((mask >> bit) & 1) continue;
    // Numbers below 10 get a leading space so that each entry takes three columns: 5 and 17 give "
    // 5 17 ". With every satellite enabled the text is empty.
    text += (n < 10 ? " " : "") + std::to_string(n) + " ";
  }
  return text;
}

void sv_selection(Vestor& v) {
  auto n = ask_int(v, "SV TO TOGGLE (1-32, 0 ENABLES ALL) -> ", 0);
  if (!n) return;
  CommandDialogState& s = v.dialogs;
  // Changes the stored masks first, because the send and the list painted below both work from
  // them.
  toggle_satellite(s, *n);
  send_korvane_satellite_masks(v);
  // Blanks come first because the new list can be shorter than the one on screen, or empty.
  put_text_at(v, std::string(12, ' '), 14, 50);
  put_text_at(v, disabled_satellites(s), 14, 50);
}

void dgps_control(Vestor& v) {
  auto d3 = ask_3d_dgps(v);
  if (!d3) return;
  auto d2 = ask_2d_dgps(v);
  if (!d2) return;
  auto interval = ask_int(v, "DGPS STATUS INTERVAL (SEC) -> ", 1);
  if (!interval) return;
  auto length = ask_int(v, "MSG 210 LENGTH (0-32 WORDS) -> ", 20);
  if (!length) return;
  // An answer of 0 is stored as 2; other answers are stored as typed. This is reached only after
  // the last question, so a cancelled dialog keeps the previous length.
  v.shell.correction_length = *length == 0 ? int16_t{2} : *length;
  using W = Korvane209Words;
  begin_binary_frame(v, 209, W::kFrameWords);
  put_word(1, out(v), W::kControl);
  // The question yields a disable flag but this word is an enable flag, so it is inverted: disable
  // 0 sends 1, anything else sends 0.
  put_word(d3->disable == 0 ? 1 : 0, out(v), W::kEnable3d);
  put_word(word_of(d3->reset), out(v), W::kReset3d);
  put_word(word_of(d3->timeout), out(v), W::kTimeout3d);
  put_word(word_of(*interval), out(v), W::kStatusInterval);
  put_word(word_of(16 * (d2->disable + d2->timeout)), out(v), W::kMode2d);
  put_word(word_of(v.dialogs.rtcm_type5), out(v), W::kRtcmType5);
  count_and_send(v, 209);
}

// The three answers go straight into the frame and are not kept in v.dialogs, so the defaults
// offered are the same each time.
void power_management(Vestor& v) {
  auto rate = ask_int(v, "NAV UPDATE RATE (SEC) -> ", 1);
  if (!rate) return;
  auto acquisition = ask_int(v, "ACQUISITION TIMEOUT (SEC) -> ", 90);
  if (!acquisition) return;
  auto low_power = ask_int(v, "LOW POWER TIMEOUT (SEC) -> ", 90);
  if (!low_power) return;
  using W = Korvane211Words;
  begin_binary_frame(v, 211, W::kFrameWords);
  put_word(3, out(v), W::kControl);
  put_word(word_of(*rate), out(v), W::kRate);
  put_word(word_of(*acquisition), out(v), W::kAcquisitionTimeout);
  put_word(word_of(*low_power), out(v), W::kLowPowerTimeout);
  count_and_send(v, 211);
}

using enum ReceiverDialog;

// Sorted by dialog (see branches_sorted).
constexpr auto kBranches = std::to_array<DialogBranch>({
    {TimeInit, KorvaneBinary, korvane_time_init},
    {PositionInit, KorvaneBinary, korvane_position_init},
    {AltitudeInput, KorvaneBinary, korvane_altitude_input},
    {BuiltInTest, KorvaneBinary, korvane_built_in_test},
    {ResetReceiver, KorvaneBinary, korvane_reset_receiver},
    {GpsPorts, KorvaneBinary, korvane_aux_port_settings},
    {PseudoRanges, KorvaneBinary, pseudo_ranges},
    {EphemerisRequest, KorvaneBinary, ephemeris_request},
    {IonoUtcRequest, KorvaneBinary, iono_utc_request},
    {NavValidity, KorvaneBinary, nav_validity},
    {NavConfig, KorvaneBinary, nav_config},
    {ColdStart, KorvaneBinary, cold_start},
    {ElevationMask, KorvaneBinary, korvane_elevation_mask},
    {SvSelection, KorvaneBinary, sv_selection},
    {DgpsControl, KorvaneBinary, dgps_control},
    {PowerManagement, KorvaneBinary, power_management},
    {ResetReceiverEeprom, KorvaneBinary, korvane_reset_receiver},
    {Message1380, KorvaneBinary, send_message_1380},
});
// Checked while compiling, so a row added out of order stops the build.
static_assert(branches_sorted(kBranches));
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](const DialogBranch& b) { return b.protocol == KorvaneBinary; }));

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it for the whole
// run.
std::span<const DialogBranch> korvane_dialog_branches() { return kBranches; }
