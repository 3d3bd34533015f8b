// The visible satellites table (message 102) and the built-in test page (template on the
// acknowledgement of the test command, results from message 101).
#include <algorithm>
#include <string>

#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_handlers.h"
#include "korvane/korvane_pages.h"
#include "korvane/korvane_words.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

// Turns two receiver messages into fixed screen cells. For visible satellites, an arriving frame
// is checked for field widths and kept; the paint handed to paint_soon later decodes the kept
// words into KorvaneState and draws the table from there, so the table on the screen and the
// decoded one change together. The built-in test page keeps no state: the template lays down
// captions and asterisks, and the results, written straight from the frame, land on those
// asterisks. Rows and columns in the template and in the result code must therefore be changed
// together.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The argument is true for a failure. Both words are four cells wide, so either one exactly covers
// a "****" of the template or an earlier result.
const char* pass_fail(bool failed) { return failed ? "FAIL" : "PASS"; }

// Row and column count from 1: the twelve blanks that open the row 4 text put its first "****" at
// column 13, the first entry of kSummaryCols.
struct TemplateLine {
  int row;
  int col;
  const char* text;
};

constexpr TemplateLine kBitTemplate[] = {
    {1, 33, "B.I.T. RESULTS"},
    {3, 1, "SUMMARY:   SYSTEM     ROM     LOW RAM     HIGH RAM     SPI     RAM ADDRESS"},
    {4, 1, "            ****     ****       ****        ****      ****        ****"},
    {6, 1, "LOW RAM =  ****     HIGH RAM =  ****     PRE_PROCESSOR RAM =  ****"},
    {8, 1, "      PP SELF    PP WRAP    CODE VCO    CAR VCO    CODE GEN    SIG PROC"},
    {9, 1, "CH1    ****       ****        ****       ****        ****        ****"},
    {10, 1, "CH2    ****       ****        ****       ****        ****        ****"},
    {11, 1, "CH3    ****       ****        ****       ****        ****        ****"},
    {12, 1, "CH4    ****       ****        ****       ****        ****        ****"},
    {13, 1, "CH5    ****       ****        ****       ****        ****        ****"},
    {15, 1, "INTERRUPT CONTROL: ****   LOW POWER TIME SOURCE: ****   OPTIONS REGISTER: ****"},
    {17, 1, "SERIAL I/O:      TRANS ERRORS =         CHECKSUM ERRORS =     "},
    {18, 1, "EEPROM:       PROGRAMS ERRORS =         CHECKSUM ERRORS =     "},
    {20, 1, "LINK ID:"},
    {21, 1, "SOFTWARE VERSION:"},
};

// A byte of the link identification as a character; a control byte would move the text
// position or ring the bell, so it is shown as a blank.
char shown_char(unsigned byte) { return byte < 0x20 ? ' ' : static_cast<char>(byte); }

}  // namespace

namespace {

using W = Korvane102Words;

void decode_visible_satellites(KorvaneState& s, FrameView frame) {
  // The count is signed: 0xFFFF becomes -1, which leaves every slot empty. It is stored unclamped,
  // so a count above 12 is shown as sent while twelve slots are filled.
  s.visible_count = static_cast<int16_t>(korvane_word(frame, W::kCount));
  for (int j = 0; j < kKorvaneVisibleSlots; ++j) {
    KorvaneVisibleSatellite& sat = s.visible[static_cast<size_t>(j)];
    // Cleared before the count test, so a slot past the count does not keep a satellite from an
    // earlier message.
    sat = {};
    if (j >= s.visible_count) continue;
    sat.prn = korvane_word(frame, W::satellite(j) + W::kPrn);
    sat.elevation = korvane_float32(frame, W::satellite(j) + W::kElevation) * kDegreesPerRadian;
    sat.azimuth = korvane_float32(frame, W::satellite(j) + W::kAzimuth) * kDegreesPerRadian;
  }
}

// The table and the time tag of the latest 102, decoded from its kept words.
void paint_visible_satellites(Vestor& v) {
  const FrameView frame = kept_korvane_frame(v.korvane.seen_visible);
  // Decoding must precede the drawing, which reads the table in KorvaneState and not the frame.
  decode_visible_satellites(v.korvane, frame);
  show_korvane_visible_satellites(v);
  show_korvane_time_tag(v, frame, W::kTimeTag);
  korvane_time_tag_painted(v);
}

// Whether the table's fields keep their widths ("%2d  %4.1f %4.0f" a line, "%2d" the count),
// told from the exponents where they suffice (below 1 radian a positive elevation, below 16 an
// azimuth), so that painting only the latest 102 leaves the cells painting every one would.
bool visible_satellites_keep_width(FrameView frame) {
  const int count = static_cast<int16_t>(korvane_word(frame, W::kCount));
  if (count < -9 || count > 99) return false;
  // A negative count skips the loop and one above 12 stops at the last slot, whose azimuth ends at
  // word 13 + 55 + 4 = 72, the last word kept.
  for (int j = 0; j < std::min(count, kKorvaneVisibleSlots); ++j) {
    const int prn = static_cast<int16_t>(korvane_word(frame, W::satellite(j) + W::kPrn));
    if (prn < -9 || prn > 99) return false;
    const int elevation_word = W::satellite(j) + W::kElevation;
    const bool positive = (korvane_word(frame, elevation_word + 1) & 0x8000) == 0;
    // 1 radian is 57.3 degrees, four cells in "%4.1f". The sign has to be tested because -57.3
    // would take five.
    if (!(positive && (korvane_word(frame, elevation_word) & 0xFF) <= 128)) {
      const double elevation = korvane_float32(frame, elevation_word) * kDegreesPerRadian;
      // The limits allow for rounding: -9.89 prints as "-9.9" and still fits. Written as a negated
      // range, the test also rejects a value that is not a number.
      if (!(elevation > -9.9 && elevation < 99.9)) return false;
    }
    const int azimuth_word = W::satellite(j) + W::kAzimuth;
    // 16 radians is about 917 degrees, and even "-917" fits the four cells of "%4.0f", so the sign
    // needs no test here.
    if ((korvane_word(frame, azimuth_word) & 0xFF) > 132) {
      const double azimuth = korvane_float32(frame, azimuth_word) * kDegreesPerRadian;
      if (!(azimuth > -999.0 && azimuth < 9999.0)) return false;
    }
  }
  return true;
}

}  // namespace

void take_korvane_visible_satellites(Vestor& v, FrameView frame) {
  if (v.shell.screen_never_seen) return;
  const bool fits = visible_satellites_keep_width(frame);
  // This must run before the new frame replaces the kept one, or the pending table would be lost.
  // The time tag is noted afterwards because painting the table also marks the tag as painted.
  if (!fits) paint_seen_fields(v);  // what is pending goes first, with the table it had
  note_unpainted_time_tag(v, frame, W::kTimeTag);
  keep_korvane_frame(v.korvane.seen_visible, frame);
  paint_soon(v, fits, paint_visible_satellites);
}

void show_korvane_visible_satellites(Vestor& v) {
  const KorvaneState& s = v.korvane;
  put_formatted_at(v, 2, 23, "%2d", s.visible_count);
  // Goes through all twelve lines whatever the count, so that a shorter table erases the rows left
  // by a longer one. The 15 blanks match a full line: 2 + 2 + 4 + 1 + 1 + 4 + 1 cells.
  for (int j = 0; j < kKorvaneVisibleSlots; ++j) {
    const KorvaneVisibleSatellite& sat = s.visible[static_cast<size_t>(j)];
    if (j < s.visible_count)
      put_formatted_at(v, 2 + j, 46, "%2d  %4.1f" DEGREE_SIGN " %4.0f" DEGREE_SIGN,
                       static_cast<int16_t>(sat.prn), sat.elevation, sat.azimuth);
    else
      put_text_at(v, std::string(15, ' '), 2 + j, 46);
  }
}

void show_korvane_bit_template(Vestor& v) {
  v.host.screen.set_text_color(v.config.colours.main_text);
  for (const TemplateLine& line : kBitTemplate) put_text_at(v, line.text, line.row, line.col);
  // Leaves the data colour set, since the results are written without choosing a colour.
  v.host.screen.set_text_color(v.config.colours.main_data);
}

void show_korvane_bit_results(Vestor& v, FrameView frame) {
  using Bit = Korvane101Words;
  unsigned summary = korvane_word(frame, Bit::kSummary);
  // Bit numbers in the order of the template's columns, SYSTEM to RAM ADDRESS; a set bit is a
  // failure. A summary of 0x0200 has bit 9 set, so FAIL appears at column 33 and PASS in the other
  // five.
  constexpr int kSummaryBits[] = {0, 8, 9, 10, 11, 12};
  constexpr int kSummaryCols[] = {13, 22, 33, 45, 55, 67};
  for (int i = 0; i < 6; ++i)
    put_text_at(v, pass_fail((summary >> kSummaryBits[i]) & 1), 4, kSummaryCols[i]);

  // These three words work the other way round from the summary bits: all ones is a pass and any
  // other value, 0 included, a failure.
  put_text_at(v, pass_fail(korvane_word(frame, Bit::kRom) != 0xFFFF), 6, 12);
  put_text_at(v, pass_fail(korvane_word(frame, Bit::kRam) != 0xFFFF), 6, 33);
  put_text_at(v, pass_fail(korvane_word(frame, Bit::kEeprom) != 0xFFFF), 6, 63);

  // Per channel, one bit of each byte of words 9, 12 and 13.
  unsigned bytes[6];
  for (int i = 0; i < 3; ++i) {
    // For i = 1 and 2 this reads words 12 and 13, stepping over word 11, which holds the interrupt
    // bits. The low byte of each word goes to the column before its high byte.
    unsigned w = korvane_word(frame, i == 0 ? Bit::kChannelBits : Bit::kInterrupts + i);
    bytes[2 * i] = w & 0xFFu;
    bytes[2 * i + 1] = w >> 8;
  }
  constexpr int kChannelCols[] = {8, 19, 31, 42, 54, 66};
  // Channel c is bit c - 1 of each byte, on row 8 + c: a low byte of 0x04 in word 9 puts FAIL
  // under PP SELF for CH3, on row 11.
  for (int c = 1; c <= 5; ++c)
    for (int i = 0; i < 6; ++i)
      put_text_at(v, pass_fail((bytes[i] >> (c - 1)) & 1), 8 + c, kChannelCols[i]);

  unsigned interrupts = korvane_word(frame, Bit::kInterrupts);
  put_text_at(v, pass_fail(interrupts & 0x0001), 15, 20);
  put_text_at(v, pass_fail(interrupts & 0x0100), 15, 50);
  put_text_at(v, pass_fail(interrupts & 0x0200), 15, 75);

  put_formatted_at(v, 17, 33, "%3d", static_cast<int16_t>(korvane_word(frame, Bit::kCounts)));
  put_formatted_at(v, 17, 59, "%3d", static_cast<int16_t>(korvane_word(frame, Bit::kCounts + 1)));
  put_formatted_at(v, 18, 33, "%3d", static_cast<int16_t>(korvane_word(frame, Bit::kCounts + 2)));
  put_formatted_at(v, 18, 59, "%3d", static_cast<int16_t>(korvane_word(frame, Bit::kCounts + 3)));

  uint16_t id_low = korvane_word(frame, Bit::kIdentification);
  uint16_t options = korvane_word(frame, Bit::kOptions);
  // Characters come low byte first. The options word serves twice: with 0x3133 it adds "31" to the
  // text, and bits 0 and 1 of the same 0x33 select DGPS and the SV measurements.
  std::string link = {shown_char(id_low & 0xFFu), shown_char(id_low >> 8u),
                      shown_char(options & 0xFFu), shown_char(options >> 8u)};
  link += (options & 1) ? " DGPS" : " SPS ONLY";
  if (options & 2) link += " WITH SV MEASUREMENTS";
  if (options & 4) link += " WITH POWER MANAGEMENT";
  put_text_at(v, link, 20, 11);

  put_formatted_at(v, 21, 20, "%.2f", static_cast<double>(korvane_float32(frame, Bit::kVersion)));
  put_text_at(v, "PRESS ANY KEY TO CONTINUE", 24, 28);
}
