// The navigation status text, velocity and channel table of the navigation message.
#include <cmath>

#include "console/screen_output.h"
#include "files/datum_commands.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_initialisation.h"
#include "korvane/korvane_pages.h"
#include "korvane/korvane_words.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

using N = KorvaneNavigationWords;
using D = Korvane106Words;

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSpeedFactor = 1.836735;

// Takes `width` bits starting at bit `shift`; width must stay below 32 for the mask's shift to be
// defined.
int bits(unsigned value, int shift, int width) {
  return static_cast<int>((value >> shift) & ((1u << width) - 1));
}

void fix_lost(Vestor& v) {
  KorvaneState& s = v.korvane;
  // The bells ring only on the change from fix to no fix; repeated messages without a fix stay
  // silent because s.fix is already false.
  if (s.fix) ring_bells(v, 3);
  s.fix = false;
  s.navigation_3d = false;
}

void fix_gained(Vestor& v) {
  KorvaneState& s = v.korvane;
  if (!s.fix) ring_bells(v, 1);
  s.fix = true;
}

// The signal level of a 153 channel: the high byte in four steps.
int signal_level(int high_byte) {
  // The top two bits of the byte are the index, so it cannot leave the table: 0x80 gives index 2
  // and level 10.
  constexpr int kLevels[] = {1, 5, 10, 20};
  return kLevels[(high_byte >> 6) & 3];
}

}  // namespace

// The fix the status reports, with its bells, the position-hold initialisation sent from
// acquisition and the altitude of a 3D fix: kept for every message.
void take_korvane_navigation_status(Vestor& v, FrameView frame, int k) {
  KorvaneState& s = v.korvane;
  unsigned status = korvane_word(frame, N::kStatus + k) & 0xFFu;
  // The order of the tests matters: bit 7 overrides the others, a clear bit 3 means no fix
  // whatever bit 1 holds, and bit 1 then tells 2D from 3D. show_korvane_navigation_status tests in
  // the same order, so the text agrees with the state kept here.
  if (status & 0x80) {
    fix_lost(v);
  } else if ((status & 0x08) == 0) {
    fix_lost(v);
    // Status arrives with each navigation message, so the flag limits the initialisation to one
    // sending. Only a 3D fix clears it here; a 2D fix followed by a return to acquisition sends
    // nothing more.
    if (v.dialogs.three_sv_acquisition && !s.acquisition_init_sent) {
      send_korvane_position_init(v);
      s.acquisition_init_sent = true;
    }
  } else if (status & 0x02) {
    fix_gained(v);
  } else {
    // Bit 3 is set from here on: 3D, differential or not.
    fix_gained(v);
    s.navigation_3d = true;
    s.acquisition_init_sent = false;
    // The datum shift is taken off so that the altitude is in the same datum as the shown latitude
    // and longitude sent with it in message 201.
    s.initialisation_altitude =
        static_cast<double>(korvane_float32(frame, N::kHeight + k)) - current_datum_shift(v).height;
  }
}

void show_korvane_navigation_status(Vestor& v, FrameView frame, int k) {
  uint16_t word = korvane_word(frame, N::kStatus + k);
  unsigned status = word & 0xFFu;
  unsigned high = word >> 8;
  char quality[4] = "   ";
  const char* text = "     ";
  if (status & 0x80) {
    text = " COLD";
  } else if ((status & 0x08) == 0) {
    text = "  ACQ";
  } else if (status & 0x02) {
    text = "   2D";
    quality[1] = 'A';
  } else if (high & 0x80) {
    text = " DGPS";
    quality[2] = 'D';
  } else {
    text = "   3D";
  }
  // Each text is five characters wide and the quality three, blanks included, so every message
  // overwrites what the last one left.
  put_formatted_at(v, 1, 7, "%s", text);
  put_formatted_at(v, 3, 7, "%s", quality);
  put_formatted_at(v, 5, 8, "%s", (status & 0x04) ? "A" : " ");
}

void show_korvane_velocity(Vestor& v, FrameView frame, int k) {
  double east = korvane_float32(frame, N::kVelocityEast + k);
  double north = korvane_float32(frame, N::kVelocityNorth + k);
  double up = korvane_float32(frame, N::kVelocityUp + k);
  double speed = std::sqrt(east * east + north * north) * kSpeedFactor;
  double heading = 0.0;
  // With no ground speed there is no direction, and the heading shows as 0.
  if (speed != 0.0) {
    // East comes first so that the angle runs clockwise from north. East -1 with north 0 gives
    // -90, which becomes 270.
    heading = std::atan2(east, north) * kDegreesPerRadian;
    if (heading < 0.0) heading += 360.0;
  }
  put_formatted_at(v, 14, 24, "%6.2f", speed);
  put_formatted_at(v, 15, 24, " %5.1f" DEGREE_SIGN, heading);
  put_formatted_at(v, 18, 24, "%6.2f", east);
  put_formatted_at(v, 19, 24, "%6.2f", north);
  put_formatted_at(v, 20, 24, "%6.2f", up);
}

void show_korvane_channel_table(Vestor& v, FrameView frame, int k) {
  for (int c = 1; c <= 5; ++c) {
    unsigned a = korvane_word(frame, N::channel(c) + k);
    unsigned b = korvane_word(frame, N::channel(c) + k + 1);
    int satellite = bits(a, 0, 6);
    int a_high = bits(a, 9, 3);  // bits 1-3 of the high byte
    int b_low = bits(b, 0, 8);
    int b_high = bits(b, 8, 8);
    // An offset of 2 means message 153, whose second word carries more fields: bit 0 clear shows
    // as a star, bits 3-4 and 5-7 are digits, and the high byte is shown both as a level from its
    // top two bits and as its low six bits.
    if (k == 2) {
      put_formatted_at(v, 27 + c, 2, "%2d  %2d %c%1d%1d%1d %2d %2d", c, satellite,
                       (b_low & 1) ? ' ' : '*', bits(b, 3, 2), bits(b, 5, 3), a_high,
                       signal_level(b_high), b_high & 0x3F);
    } else {
      // Here the whole high byte is printed, so a value above 99 outgrows its two columns;
      // navigation_keeps_width checks for this.
      put_formatted_at(v, 27 + c, 2, "%2d  %2d   %1d    %2d", c, satellite, a_high, b_high);
    }
  }
  // All five marks are blanked first because the marked channel can change between messages. Bits
  // 12-14 then name it: 3 puts the star on row 30, while 0, 6 and 7 mark none.
  for (int row = 28; row <= 32; ++row) put_text_at(v, " ", row, 1);
  int marked = bits(korvane_word(frame, N::kStatus + k), 12, 3);
  if (marked >= 1 && marked <= 5) put_text_at(v, "*", 27 + marked, 1);
}

void show_korvane_differential_status(Vestor& v, FrameView frame) {
  uint16_t status = korvane_word(frame, D::kStatus);
  uint16_t status2 = korvane_word(frame, D::kStatus2);
  uint16_t sequence = korvane_word(frame, D::kSequence);
  put_formatted_at(v, 22, 68, "%4d", static_cast<int16_t>(korvane_word(frame, D::kStation)));
  // The word holds two numbers, the top three bits and the low thirteen: 0x6005 shows as 3 and 5.
  put_formatted_at(v, 23, 66, "%1d", sequence >> 13);
  put_formatted_at(v, 23, 76, "%4d", sequence & 0x1FFF);
  put_formatted_at(v, 24, 78, " %1d", static_cast<int16_t>(korvane_word(frame, D::kHealth)));
  // These two flags are inverted: the letter shows while its bit is clear.
  put_text_at(v, (status & 0x8000) ? " " : "D", 5, 9);
  put_text_at(v, (status2 & 0x0400) ? " " : "2", 5, 10);
  put_formatted_at(v, 25, 71, "%04X-%04X", status, status2);
  // The error words are unsigned thousandths, so 2500 shows as 2.50 and the top bit does not make
  // a value negative.
  put_formatted_at(v, 22, 7, "%9.2f", korvane_word(frame, D::kHorizontalError) * 0.001);
  put_formatted_at(v, 23, 7, "%9.2f", korvane_word(frame, D::kVerticalError) * 0.001);
  for (int j = 0; j < 5; ++j) {
    unsigned w = korvane_word(frame, D::channel(j));
    char digits[10];
    // Bits 6 to 14 are written lowest first, so 0x0040 gives "100000000".
    for (int i = 0; i < 9; ++i) digits[i] = static_cast<char>('0' + ((w >> (6 + i)) & 1));
    digits[9] = '\0';
    put_text_at(v, digits, 28 + j, 70);
  }
}
