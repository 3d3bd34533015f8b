// Navigation solutions: 1000 (geodetic), 1001 (earth-centred) and 1009 (reduced earth-centred).
#include "binproto/nav_decode.h"

namespace {

// Solution-invalid flags from bits 0-4 of word 10; the other bits are ignored.
void decode_invalid_flags(InvalidFlags& f, FrameView frame) {
  get_bit(f.a, frame, 10, 0);
  get_bit(f.d, frame, 10, 1);
  get_bit(f.n, frame, 10, 2);
  get_bit(f.h, frame, 10, 3);
  get_bit(f.v, frame, 10, 4);
}

}  // namespace

void decode_message_1000(NavRecords& flags, FrameView frame, Record1000& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.measurement_sequence, frame, 9);
  get_word(rec.invalid_bits, frame, 10);
  get_word(rec.type_bits, frame, 11);
  get_word(rec.satellites_used, frame, 12);
  get_word(rec.polar, frame, 13);
  get_word(rec.gps_week, frame, 14);
  get_long(rec.gps_seconds, frame, 15);
  get_long(rec.gps_nanoseconds, frame, 17);
  get_word(rec.utc_day, frame, 19);
  get_word(rec.utc_month, frame, 20);
  get_word(rec.utc_year, frame, 21);
  get_word(rec.utc_hours, frame, 22);
  get_word(rec.utc_minutes, frame, 23);
  get_word(rec.utc_seconds, frame, 24);
  get_long(rec.latitude, frame, 27);
  get_long(rec.longitude, frame, 29);
  get_long(rec.height, frame, 31);
  get_word(rec.geoidal_separation, frame, 33);
  get_long(rec.ground_speed, frame, 34);
  get_word(rec.true_course, frame, 36);
  get_word(rec.magnetic_variation, frame, 37);
  get_word(rec.climb_rate, frame, 38);
  get_word(rec.datum, frame, 39);
  get_long(rec.ehpe, frame, 40);
  get_long(rec.evpe, frame, 42);
  get_long(rec.ete, frame, 44);
  get_word(rec.ehve, frame, 46);
  get_long(rec.clock_bias, frame, 47);
  get_long(rec.clock_bias_sigma, frame, 49);
  get_long(rec.clock_drift, frame, 51);
  get_long(rec.clock_drift_sigma, frame, 53);

  decode_invalid_flags(flags.invalid, frame);
  get_bit(flags.type.p, frame, 11, 0);
  get_bit(flags.type.a, frame, 11, 1);
  get_bit(flags.type.d, frame, 11, 2);
  get_bit(flags.type.w, frame, 11, 3);
}

void decode_message_1001(NavRecords& flags, FrameView frame, Record1001& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.measurement_sequence, frame, 9);
  get_word(rec.invalid_bits, frame, 10);
  get_word(rec.type_bits, frame, 11);
  get_word(rec.satellites_used, frame, 12);
  get_word(rec.gps_week, frame, 13);
  get_long(rec.gps_seconds, frame, 14);
  get_long(rec.gps_nanoseconds, frame, 16);
  get_word(rec.utc_day, frame, 18);
  get_word(rec.utc_month, frame, 19);
  get_word(rec.utc_year, frame, 20);
  get_word(rec.utc_hours, frame, 21);
  get_word(rec.utc_minutes, frame, 22);
  get_word(rec.utc_seconds, frame, 23);
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, 26 + 2 * k);
    get_long(rec.velocity[k], frame, 32 + 2 * k);
  }
  get_word(rec.datum, frame, 38);
  get_long(rec.ehpe, frame, 39);
  get_long(rec.evpe, frame, 41);
  get_long(rec.ete, frame, 43);
  get_word(rec.ehve, frame, 45);
  get_long(rec.clock_bias, frame, 46);
  get_long(rec.clock_bias_sigma, frame, 48);
  get_long(rec.clock_drift, frame, 50);
  get_long(rec.clock_drift_sigma, frame, 52);

  // 1001 carries no W bit: the W flag keeps what the last 1000 left.
  decode_invalid_flags(flags.invalid, frame);
  get_bit(flags.type.p, frame, 11, 0);
  get_bit(flags.type.a, frame, 11, 1);
  get_bit(flags.type.d, frame, 11, 2);
}

void decode_message_1009(FrameView frame, Record1009& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.measurement_sequence, frame, 9);
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, 10 + 2 * k);
    get_long(rec.velocity[k], frame, 16 + 2 * k);
  }
}
