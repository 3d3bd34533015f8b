// The smaller KORVANE binary messages: built-in test results, visible satellites, almanac
// header and records, differential status, power management, channel measurements, the
// ephemeris and iono/UTC notices and the serial port settings.
#include <cstdio>
#include <string>

#include "binproto/frame_send.h"
#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "console/repaint_request.h"
#include "console/screen_output.h"
#include "console/status_fields.h"
#include "counters/counter_lists.h"
#include "files/almanac_transfer.h"
#include "korvane/korvane_almanac.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_handlers.h"
#include "korvane/korvane_pages.h"
#include "korvane/korvane_words.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr uint16_t kAlmanacRequest = 206;

int bit(unsigned value, int b) { return static_cast<int>((value >> b) & 1u); }

}  // namespace

void handle_korvane_101(Vestor& v, FrameView frame) {
  show_korvane_bit_results(v, frame);
  // The main page is rebuilt only once read_key has returned. Clearing the screen wipes the
  // results and everything else, so the menu, the labels and the satellite list must all be drawn
  // again.
  read_key(v, true);
  restore_main_colours(v);
  v.host.screen.clear();
  v.shell.menu_shown = true;
  v.shell.menu_page = 1;
  ask_for_repaint(v, Repaint::MenuAndLabels);
  show_korvane_visible_satellites(v);
  v.korvane.bit_wait = false;
}

void handle_korvane_102(Vestor& v, FrameView frame) { take_korvane_visible_satellites(v, frame); }

void handle_korvane_104(Vestor& v, FrameView frame) {
  // A record whose valid word is 0 leaves both the almanac store and the time tag on screen as
  // they were.
  if (korvane_word(frame, Korvane104Words::kValid) == 0) return;
  take_korvane_almanac_record(v, frame);
  show_korvane_time_tag(v, frame, Korvane104Words::kTimeTag);
}

void handle_korvane_105(Vestor& v, FrameView frame) {
  // A new announcement starts the store afresh: records left of a store that broke off are
  // not mixed into this one.
  v.korvane.almanac_expected = korvane_word(frame, Korvane105Words::kRecords);
  v.korvane.almanac_received = 0;
  v.korvane.almanac_fill = 0;
  note_almanac_store_progress(v, false);
  begin_binary_frame(v, kAlmanacRequest, 7);
  count_korvane_message(v, kAlmanacRequest);
  send_binary_message(v);
}

void handle_korvane_106(Vestor& v, FrameView frame) { show_korvane_differential_status(v, frame); }

void handle_korvane_107(Vestor& v, FrameView frame) {
  using W = Korvane107Words;
  // Only bit 0 of the word chooses the text. Both texts are five characters wide, so either one
  // fully covers the other.
  put_formatted_at(v, 6, 7, "%s", (korvane_word(frame, W::kFullPower) & 1) ? " FULL" : "  CYC");
  // Words are read unsigned; the cast makes a set top bit print as a negative number, so 0xFFFF
  // shows as -1.
  put_formatted_at(v, 7, 7, "    %1d", static_cast<int16_t>(korvane_word(frame, W::kRate)));
  put_formatted_at(v, 8, 7, "   %2d",
                   static_cast<int16_t>(korvane_word(frame, W::kAcquisitionTimeout)));
  put_formatted_at(v, 9, 7, "   %2d",
                   static_cast<int16_t>(korvane_word(frame, W::kLowPowerTimeout)));
  show_korvane_time_tag(v, frame, W::kTimeTag);
}

void handle_korvane_111(Vestor& v, FrameView frame) {
  using W = Korvane111Words;
  unsigned flags = korvane_word(frame, W::kFlags);
  // R appears when at least one of the three correction bits tested below (8, 9 and 10) is set.
  put_text_at(v, (flags & 0x0700) ? "R" : " ", 5, 11);
  // Each letter has its own column and starts as a blank, so a correction that has ended is
  // erased: flags 0x0500 give "C D", and 0 gives three blanks.
  char corrections[4] = "   ";
  if (flags & 0x0100) corrections[0] = 'C';
  if (flags & 0x0200) corrections[1] = 'T';
  if (flags & 0x0400) corrections[2] = 'D';
  put_formatted_at(v, 11, 9, "%3s", corrections);
  for (int i = 0; i < 5; ++i) {
    int g = W::group(i);
    unsigned s = korvane_word(frame, g + W::kGroupStatus);
    // Bits 9-11 of the status print as one digit from 0 to 7, followed by bits 6 down to 0 as
    // separate digits. A status of 0x0641 starts the line with "3  1000001".
    put_formatted_at(v, 28 + i, 22, "%01d  %01d%01d%01d%01d%01d%01d%01d  %12.3f %9.3f",
                     static_cast<int>((s >> 9) & 7u), bit(s, 6), bit(s, 5), bit(s, 4), bit(s, 3),
                     bit(s, 2), bit(s, 1), bit(s, 0), korvane_float48(frame, g + W::kPseudoRange),
                     static_cast<double>(korvane_float32(frame, g + W::kRangeRate)));
  }
  show_korvane_time_tag(v, frame, W::kTimeTag);
}

void handle_korvane_112(Vestor& v, FrameView frame) {
  // The longest text takes 32 characters, with a six-character number such as -32768, so it fits
  // with its terminator.
  char text[48];
  std::snprintf(text, sizeof text, "EPHEMERIS FOR SV %d RECEIVED",
                static_cast<int16_t>(korvane_word(frame, Korvane112Words::kSatellite)));
  show_prompt_message(v, text);
  show_korvane_time_tag(v, frame, Korvane112Words::kTimeTag);
}

void handle_korvane_113(Vestor& v, FrameView) {
  show_prompt_message(v, "IONO AND UTC DATA RECEIVED");
}

void handle_korvane_117(Vestor& v, FrameView frame) {
  constexpr int kRates[] = {300, 600, 1200, 2400, 4800, 9600};
  constexpr char kParities[] = {'O', 'E', 'N'};
  using W = Korvane117Words;
  // This letter is not printed: it only picks the background colour of the field. It ends as 'A'
  // only if the valid word is nonzero and both codes are found in their tables.
  char valid = korvane_word(frame, W::kValid) == 0 ? 'V' : 'A';
  uint16_t rate_code = korvane_word(frame, W::kRateCode);
  // A code outside the table is shown as itself, so 7 prints as "0007" where 5 prints as "9600".
  int rate = rate_code;
  if (rate_code < std::size(kRates))
    rate = kRates[rate_code];
  else
    valid = 'V';
  uint16_t parity_code = korvane_word(frame, W::kParityCode);
  char parity = ' ';
  if (parity_code < std::size(kParities)) {
    parity = kParities[parity_code];
  } else {
    valid = 'V';
    // The code itself stands in for the letter; a control byte is shown as a blank.
    unsigned low = parity_code & 0xFFu;
    parity = low < 0x20 ? ' ' : static_cast<char>(low);
  }
  // The background applies to the text written after it, so it must be set before the field is put
  // and restored afterwards. Codes 5 and 2 with 8 data bits and 1 stop bit show as "9600N81".
  if (valid != 'A') v.host.screen.set_background(v.config.colours.menu_background);
  put_formatted_at(v, 24, 66, "%04i%1c%1i%1i", rate, parity,
                   static_cast<int16_t>(korvane_word(frame, W::kDataBits)),
                   static_cast<int16_t>(korvane_word(frame, W::kStopBits)));
  v.host.screen.set_background(v.config.colours.main_background);
}
