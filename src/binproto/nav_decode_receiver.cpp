// Receiver identification (1011) and user settings (1012).
#include "binproto/nav_decode.h"
#include "binproto/talvex_words.h"

void decode_message_1011(FrameView frame, Record1011& rec) {
  get_word(rec.sequence, frame, Words1011::kSequence);
  // Words 9-48: 80 characters, two a word, low byte first, filling the four text fields in
  // order.
  char* fields[] = {rec.channels, rec.software_version, rec.software_date,
                    rec.software_options};
  // Character n comes from word kText + n / 2, low byte for even n, and goes to position n % 20 of
  // text n / 20. For n = 45 that is the high byte of word 31, stored in software_date[5].
  for (int n = 0; n < 4 * kIdentFieldLength; ++n) {
    uint8_t byte = 0;
    get_byte(byte, frame, Words1011::kText + n / 2, n % 2);
    // No terminator is added, so a text of the full 20 characters leaves no NUL in its array and
    // has to be read with a length limit.
    fields[n / kIdentFieldLength][n % kIdentFieldLength] = static_cast<char>(byte);
  }
}

void decode_message_1012(NavRecords& flags, FrameView frame, Record1012& rec) {
  using W = Words1012;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.enable_bits, frame, W::kEnableBits);
  get_word(rec.cold_start_timeout, frame, W::kColdStartTimeout);
  get_word(rec.dgps_timeout, frame, W::kDgpsTimeout);
  get_word(rec.elevation_mask, frame, W::kElevationMask);
  get_word(rec.selection_low, frame, W::kSelectionLow);
  get_word(rec.selection_high, frame, W::kSelectionHigh);
  get_word(rec.validity_bits, frame, W::kValidityBits);
  get_word(rec.validity_min_satellites, frame, W::kValidityMinSatellites);
  get_long(rec.max_ehpe, frame, W::kMaxEhpe);
  get_long(rec.max_evpe, frame, W::kMaxEvpe);
  get_word(rec.platform, frame, W::kPlatform);

  // The bits are stored as received, without inversion. W has the opposite sense to the other six,
  // so the reader has to apply the polarity.
  EnableFlags& e = flags.enable;
  get_bit(e.w, frame, W::kEnableBits, 0);
  get_bit(e.c, frame, W::kEnableBits, 1);
  get_bit(e.d, frame, W::kEnableBits, 2);
  get_bit(e.a, frame, W::kEnableBits, 3);
  get_bit(e.s, frame, W::kEnableBits, 4);
  get_bit(e.p, frame, W::kEnableBits, 5);
  get_bit(e.l, frame, W::kEnableBits, 6);
  // Crossing from n = 15 to 16 moves on to the next word, which relies on the high selection word
  // directly following the low one. Satellite 21 is n = 20: bit 4 of the high word.
  for (int n = 0; n < kSelectableSatellites; ++n)
    get_bit(flags.satellite_selected[static_cast<size_t>(n)], frame, W::kSelectionLow + n / 16,
            n % 16);
  // The echo of command 1217 writes these same two variables, so they hold whatever the later of
  // the two messages carried.
  get_bit(flags.validity_a, frame, W::kValidityBits, 0);
  get_bit(flags.validity_d, frame, W::kValidityBits, 1);
}
