// Receiver identification (1011) and user settings (1012).
#include "binproto/nav_decode.h"

void decode_message_1011(FrameView frame, Record1011& rec) {
  get_word(rec.sequence, frame, 8);
  // Words 9-48: 80 characters, two a word, low byte first, filling the four text fields in
  // order.
  char* fields[] = {rec.channels, rec.software_version, rec.software_date,
                    rec.software_options};
  // Character n = 21 is the high byte of word 19 and becomes index 1 of the second field. No
  // terminating zero is written, so a reader must go by the field length.
  for (int n = 0; n < 4 * kIdentFieldLength; ++n) {
    uint8_t byte = 0;
    get_byte(byte, frame, 9 + n / 2, n % 2);
    fields[n / kIdentFieldLength][n % kIdentFieldLength] = static_cast<char>(byte);
  }
}

void decode_message_1012(NavRecords& flags, FrameView frame, Record1012& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.enable_bits, frame, 9);
  get_word(rec.cold_start_timeout, frame, 10);
  get_word(rec.dgps_timeout, frame, 11);
  get_word(rec.elevation_mask, frame, 12);
  get_word(rec.selection_low, frame, 13);
  get_word(rec.selection_high, frame, 14);
  get_word(rec.validity_bits, frame, 15);
  get_word(rec.validity_min_satellites, frame, 16);
  get_long(rec.max_ehpe, frame, 17);
  get_long(rec.max_evpe, frame, 19);
  get_word(rec.platform, frame, 21);

  EnableFlags& e = flags.enable;
  get_bit(e.w, frame, 9, 0);
  get_bit(e.c, frame, 9, 1);
  get_bit(e.d, frame, 9, 2);
  get_bit(e.a, frame, 9, 3);
  get_bit(e.s, frame, 9, 4);
  get_bit(e.p, frame, 9, 5);
  get_bit(e.l, frame, 9, 6);
  // Satellite index 20 is bit 4 of word 14. Words 13 and 14 hold 32 flags; a higher index would
  // run into the validity bits of word 15.
  for (int n = 0; n < kSelectableSatellites; ++n)
    get_bit(flags.satellite_selected[static_cast<size_t>(n)], frame, 13 + n / 16, n % 16);
  // encode_1217 sends these same two flags, so a received 1012 changes what the next 1217 command
  // carries.
  get_bit(flags.validity_a, frame, 15, 0);
  get_bit(flags.validity_d, frame, 15, 1);
}
