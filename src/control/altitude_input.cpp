/*
 * Turns the operator's altitude into a receiver command: a 1219 record, a 204 frame or an INIT
 * sentence. One shared question stores the answer in the KORVANE state, and the binary routes read
 * it back from there. A cancelled question ends the dialog with nothing sent.
 */
#include "control/altitude_input.h"

#include <cstdio>

#include "control/dialog_send.h"
#include "control/scaled_words.h"
#include "console/dialog.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_initialisation.h"
#include "korvane/korvane_words.h"
#include "binproto/talvex_words.h"
#include "binproto/frame_send.h"
#include "vestor.h"

std::optional<double> ask_initialisation_altitude(Vestor& v) {
  auto altitude = ask_double_within(v, "NEW ALTITUDE (M) -> ", v.config.reference_height, "ALTITUDE");
  // Stored as soon as it is answered, so a later cancelled question, such as the deviation, does
  // not undo it; a cancel here keeps the old altitude.
  if (altitude) v.korvane.initialisation_altitude = *altitude;
  return altitude;
}

void talvex_altitude_input(Vestor& v) {
  CommandDialogState& d = v.dialogs;
  auto& flags = d.altitude_flags;
  auto clear_ram = ask_int(v, "CLEAR ALTITUDE IN RAM (0=NO, 1=YES) -> ", 0);
  if (!clear_ram) return;
  auto clear_eeprom = ask_int(v, "CLEAR ALTITUDE IN EEPROM (0=NO, 1=YES) -> ", 0);
  if (!clear_eeprom) return;
  flags[4] = static_cast<uint16_t>(*clear_ram & 1);
  flags[5] = static_cast<uint16_t>(*clear_eeprom & 1);
  if (*clear_ram == 0 && *clear_eeprom == 0) {
    if (!ask_initialisation_altitude(v)) return;
    auto deviation = ask_double_within(v, "ALTITUDE STANDARD DEVIATION (M) -> ", 0.0,
                                       "ALTITUDE STANDARD DEVIATION");
    if (!deviation) return;
    // Force use, reference (1 = MSL), store in RAM, store in EEPROM: only the low bit counts.
    struct Question {
      const char* prompt;
      int16_t def;
    };
    constexpr Question kChoices[] = {
        {"FORCE ALTITUDE USE (0=NO, 1=YES) -> ", 0},
        {"ALTITUDE REFERENCE (0=GEODETIC, 1=MSL) -> ", 0},
        {"STORE ALTITUDE IN RAM (0=NO, 1=YES) -> ", 1},
        {"STORE ALTITUDE IN EEPROM (0=NO, 1=YES) -> ", 0},
    };
    // The order of kChoices is the order of flags 0 to 3, so a question cannot move without moving
    // its flag; the clear choices sit behind them in 4 and 5.
    for (size_t k = 0; k < std::size(kChoices); ++k) {
      auto answer = ask_int(v, kChoices[k].prompt, kChoices[k].def);
      if (!answer) return;
      flags[k] = static_cast<uint16_t>(*answer & 1);
    }
    // Altitude and standard deviation in centimetres. A clear keeps the record as the
    // previous use left it.
    auto& words = v.bin.records.m1219.words;
    // Emptied only once every question is answered, so a cancel leaves the earlier record whole
    // for a later clear.
    words = {};
    // The fraction of a centimetre is dropped, not rounded: 123.456 m becomes 12345.
    put_record_long(words, record_word(Words1219::kAltitude),
                    truncated_int32(v.korvane.initialisation_altitude * 100.0));
    put_record_long(words, record_word(Words1219::kDeviation),
                    truncated_int32(*deviation * 100.0));
  }
  v.bin.options.m1219 = flags;
  send_dialog_command(v, 1219);
}

void korvane_altitude_input(Vestor& v) {
  if (!ask_initialisation_altitude(v)) return;
  // Without 3D navigation the altitude travels inside the position initialisation, which reads it
  // from the state set just above.
  if (!v.korvane.navigation_3d) {
    send_korvane_position_init(v);
    v.dialogs.command_sent = true;
    return;
  }
  begin_binary_frame(v, 204, Korvane204Words::kFrameWords);
  put_korvane_float32(v.korvane.initialisation_altitude, v.bin.out_frame,
                      Korvane204Words::kAltitude);
  send_korvane_dialog_frame(v, 204);
}

void nmea_altitude_input(Vestor& v) {
  auto altitude = ask_initialisation_altitude(v);
  if (!altitude) return;
  // %f can write 309 digits before the point for a huge double; with sign, decimals and the fixed
  // text that is 341 characters, which fits.
  char text[400];
  std::snprintf(text, sizeof text, "$PTQXINIT,V,,,,,,,%f,,,,,,", *altitude);
  send_init_sentence(v, text);
}
