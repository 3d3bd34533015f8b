/*
 * Runs the built-in test, dead-reckoning, elevation mask and restart commands of both receiver
 * families. The handlers that ask something return without sending when a question is cancelled;
 * the others send at once. Dead-reckoning settings and the KORVANE mask code live in the shared
 * Vestor state, so they outlast the command: the first serve as the next defaults, the second goes
 * out again with every satellite mask message.
 */
#include "control/receiver_commands.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "binproto/frame_send.h"
#include "binproto/talvex_words.h"
#include "binproto/word_access.h"
#include "console/dialog.h"
#include "console/prompt_line.h"
#include "console/timing.h"
#include "control/dialog_send.h"
#include "control/satellite_selection.h"
#include "control/scaled_words.h"
#include "counters/counter_table.h"
#include "korvane/korvane_initialisation.h"
#include "nmea/nmea_sentences.h"
#include "vestor.h"

namespace {

constexpr double kMilliradiansPerDegree = 17.453292519943297;

// The dead-reckoning settings in the order of the shared words (MessageRecords::dr_config).
enum DrWord : size_t {
  // These index dr_config, which talvex_dead_reckoning copies whole into message 1270, so their
  // order is also the order of the words sent.
  kSpeedDeviation,
  kTimeTagResolution,
  kLatency,
  kReservedFlags,
  kHeadingScale,
  kHeadingBias,
  kWheelTickRate,
};

// A setting asked as a real with the stored word / `per_unit` as default, stored as
// ⌊answer × per_unit + 0.5⌋ in single precision, so that accepting the default stores the same
// word again. False when cancelled.
bool ask_scaled(Vestor& v, const char* prompt, uint16_t& word, float per_unit) {
  auto answer = ask_float(v, prompt, static_cast<float>(word) * (1.0f / per_unit));
  if (!answer) return false;
  // The added half turns truncation into rounding for positive values. With 100 per unit a stored
  // 250 is offered as 2.5, and accepting it gives 250.5, cut back to 250.
  word = truncate_word(static_cast<double>(*answer * per_unit + 0.5f));
  return true;
}

// One of the reserved-word bits: asked as y/n with the bit's state as default. Nothing when
// cancelled, else whether the bit is now set.
std::optional<bool> ask_flag(Vestor& v, const char* prompt, uint16_t& flags, int bit) {
  uint16_t mask = static_cast<uint16_t>(1u << bit);
  auto answer = ask_char(v, prompt, (flags & mask) != 0 ? 'Y' : 'N');
  if (!answer) return std::nullopt;
  // Any answer but Y or y counts as no. Only this question's bit changes: flags 0x0003 with bit 1
  // answered N become 0x0001.
  bool set = std::toupper(static_cast<unsigned char>(*answer)) == 'Y';
  flags = static_cast<uint16_t>(set ? flags | mask : flags & ~mask);
  return set;
}

}  // namespace

void talvex_built_in_test(Vestor& v) {
  v.bin.records.m1300 = {};
  send_dialog_command(v, 1300);
}

void talvex_dead_reckoning(Vestor& v) {
  // A reference to the kept settings, so each answer is stored at once. Cancelling halfway sends
  // nothing, yet the answers already given remain as the next defaults.
  auto& dr = v.bin.records.dr_config;
  if (!ask_scaled(v, "DR SPEED STANDARD DEVIATION (0..100.00) -> ", dr[kSpeedDeviation], 100.0f))
    return;
  if (!ask_scaled(v, "DR SPEED DATA TIME TAG RESOLUTION (0..655.35) -> ", dr[kTimeTagResolution],
                  100.0f))
    return;
  if (!ask_scaled(v, "DR SPEED LATENCY (0..655.35) -> ", dr[kLatency], 100.0f)) return;
  auto heading = ask_flag(v, "USE RESERVED WORDS BIT0 (y/n) -> ", dr[kReservedFlags], 0);
  if (!heading) return;
  // With the bit clear the scale and bias are not asked; their kept words stay as they were and
  // are still sent.
  if (*heading) {
    if (!ask_scaled(v, "DR HEADING RATE SCALE FACTOR (0..655.35) -> ", dr[kHeadingScale],
                    100000.0f))
      return;
    if (!ask_scaled(v, "DR HEADING RATE BIAS (0..655.35) -> ", dr[kHeadingBias], 100.0f)) return;
  }
  auto wheel = ask_flag(v, "USE RESERVED WORDS BIT1 (y/n) -> ", dr[kReservedFlags], 1);
  if (!wheel) return;
  if (*wheel && !ask_scaled(v, "WHEEL TICK RATE (0..655.35) -> ", dr[kWheelTickRate], 1.0f))
    return;
  show_prompt_message(v, "INITIALIZING DR");
  delay_seconds(v, 1.0f);
  auto& words = v.bin.records.m1270.words;
  words = {};
  std::copy(dr.begin(), dr.end(),
            words.begin() + static_cast<std::ptrdiff_t>(record_word(Words1270::kSettings)));
  send_dialog_command(v, 1270);
}

void talvex_elevation_mask(Vestor& v) {
  clear_prompt_line(v);
  auto degrees = ask_int(v, "ELEVATION MASK (0 - 90 DEG) -> ", 10);
  if (!degrees) return;
  // 10 degrees are 174.53 mrad, truncated to 174 (0x00AE); the shift puts that in the upper half,
  // 0x00AE0000.
  uint16_t milliradians = truncate_word(*degrees * kMilliradiansPerDegree);
  v.bin.records.m1212.value = static_cast<uint32_t>(milliradians) << 16;
  send_dialog_command(v, 1212);
}

void korvane_built_in_test(Vestor& v) {
  begin_binary_frame(v, 202, 8);
  send_korvane_dialog_frame(v, 202);
}

void korvane_elevation_mask(Vestor& v) {
  clear_prompt_line(v);
  auto degrees = ask_float(v, "ELEVATION MASK (-15 - +35 DEG) -> ", 10.0f);
  if (!degrees) return;
  // Steps of 5 degrees, truncated towards zero: 12 gives 2, 35 gives 7 and -15 gives -3. The sign
  // is kept here; send_korvane_satellite_masks cuts the code to 4 bits.
  v.korvane.elevation_mask_code = static_cast<int16_t>(truncated_int32(*degrees * 0.2f));
  send_korvane_satellite_masks(v);
}

void korvane_reset_receiver(Vestor& v) {
  // Cleared before the send, so that whatever is counted from the restart onward is not wiped.
  clear_message_counters(v);
  begin_korvane_initialisation(v, kKorvaneResetControl);
  send_korvane_dialog_frame(v, kKorvaneInitialisation);
}

void talvex_nmea_built_in_test(Vestor& v) { send_counted_nmea(v, "IBIT", "$PTQXIBIT,"); }

void nmea_reset_receiver(Vestor& v) {
  clear_message_counters(v);
  // nmea_restart in start_kinds.cpp sends the same constant without the pause, so a change to the
  // sentence reaches both.
  send_init_sentence(v, kNmeaRestartSentence);
}
