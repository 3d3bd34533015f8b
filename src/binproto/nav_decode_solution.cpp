// Navigation solutions: 1000 (geodetic), 1001 (earth-centred) and 1009 (reduced earth-centred).
#include "binproto/nav_decode.h"

namespace {

// The decoders read through a view of the frame, of fixed length when the frame holds the
// whole layout (read_through_fixed_view), since 1000 and 1001 are read for every message.
template <size_t Extent>
using Words = std::span<const uint16_t, Extent>;

// Solution-invalid flags from bits 0-4 of word 10; the other bits are ignored.
template <size_t Extent>
void decode_invalid_flags(InvalidFlags& f, Words<Extent> frame) {
  get_bit(f.a, frame, 10, 0);
  get_bit(f.d, frame, 10, 1);
  get_bit(f.n, frame, 10, 2);
  get_bit(f.h, frame, 10, 3);
  get_bit(f.v, frame, 10, 4);
}

// The invalid flags and the P, A, D type flags of word 11.
template <size_t Extent>
void decode_solution_flags(NavRecords& flags, Words<Extent> frame) {
  decode_invalid_flags(flags.invalid, frame);
  get_bit(flags.type.p, frame, 11, 0);
  get_bit(flags.type.a, frame, 11, 1);
  get_bit(flags.type.d, frame, 11, 2);
}

template <size_t Extent>
void decode_solution_header(SolutionHeader& h, Words<Extent> frame, const SolutionLayout& at) {
  get_word(h.sequence, frame, 8);
  get_word(h.measurement_sequence, frame, 9);
  get_word(h.invalid_bits, frame, 10);
  get_word(h.type_bits, frame, 11);
  get_word(h.satellites_used, frame, 12);
  const int w = at.gps_week;
  get_word(h.gps_week, frame, w);
  get_long(h.gps_seconds, frame, w + 1);
  get_long(h.gps_nanoseconds, frame, w + 3);
  get_word(h.utc_day, frame, w + 5);
  get_word(h.utc_month, frame, w + 6);
  get_word(h.utc_year, frame, w + 7);
  get_word(h.utc_hours, frame, w + 8);
  get_word(h.utc_minutes, frame, w + 9);
  get_word(h.utc_seconds, frame, w + 10);
}

template <size_t Extent>
void decode_error_estimates(ErrorEstimates& e, Words<Extent> frame, const SolutionLayout& at) {
  const int w = at.errors;
  get_long(e.ehpe, frame, w);
  get_long(e.evpe, frame, w + 2);
  get_long(e.ete, frame, w + 4);
  get_word(e.ehve, frame, w + 6);
  get_long(e.clock_bias, frame, w + 7);
  get_long(e.clock_bias_sigma, frame, w + 9);
  get_long(e.clock_drift, frame, w + 11);
  get_long(e.clock_drift_sigma, frame, w + 13);
}

template <size_t Extent>
void decode_1000_from(NavRecords& flags, Words<Extent> frame, Record1000& rec) {
  decode_solution_header(rec.header, frame, kLayout1000);
  get_word(rec.polar, frame, 13);
  get_long(rec.latitude, frame, 27);
  get_long(rec.longitude, frame, 29);
  get_long(rec.height, frame, 31);
  get_word(rec.geoidal_separation, frame, 33);
  get_long(rec.ground_speed, frame, 34);
  get_word(rec.true_course, frame, 36);
  get_word(rec.magnetic_variation, frame, 37);
  get_word(rec.climb_rate, frame, 38);
  get_word(rec.datum, frame, 39);
  decode_error_estimates(rec.errors, frame, kLayout1000);

  decode_solution_flags(flags, frame);
  get_bit(flags.type.w, frame, 11, 3);
}

template <size_t Extent>
void decode_1001_from(NavRecords& flags, Words<Extent> frame, Record1001& rec) {
  decode_solution_header(rec.header, frame, kLayout1001);
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, 26 + 2 * k);
    get_long(rec.velocity[k], frame, 32 + 2 * k);
  }
  get_word(rec.datum, frame, 38);
  decode_error_estimates(rec.errors, frame, kLayout1001);

  // 1001 carries no W bit: the W flag keeps what the last 1000 left.
  decode_solution_flags(flags, frame);
}

}  // namespace

// Both end with the error estimates' 14 words.
void decode_message_1000(NavRecords& flags, FrameView frame, Record1000& rec) {
  read_through_fixed_view<kLayout1000.errors + 14>(
      frame, [&](auto words) { decode_1000_from(flags, words, rec); });
}

void decode_message_1001(NavRecords& flags, FrameView frame, Record1001& rec) {
  read_through_fixed_view<kLayout1001.errors + 14>(
      frame, [&](auto words) { decode_1001_from(flags, words, rec); });
}

void decode_message_1009(FrameView frame, Record1009& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.measurement_sequence, frame, 9);
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, 10 + 2 * k);
    get_long(rec.velocity[k], frame, 16 + 2 * k);
  }
}
