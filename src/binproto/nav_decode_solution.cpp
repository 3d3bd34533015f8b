// Navigation solutions: 1000 (geodetic), 1001 (earth-centred) and 1009 (reduced earth-centred).
#include "binproto/nav_decode.h"
#include "binproto/talvex_words.h"

namespace {

// The decoders read through a view of the frame, of fixed length when the frame holds the
// whole layout (read_through_fixed_view), since 1000 and 1001 are read for every message.
template <size_t Extent>
using Words = std::span<const uint16_t, Extent>;

// Solution-invalid flags from bits 0-4 of word 10; the other bits are ignored.
template <size_t Extent>
void decode_invalid_flags(InvalidFlags& f, Words<Extent> frame) {
  // 1000 and 1001 have this word at the same position and write the same flags, so the variables
  // describe whichever solution arrived last.
  constexpr int w = SolutionWords::kInvalidBits;
  get_bit(f.a, frame, w, 0);
  get_bit(f.d, frame, w, 1);
  get_bit(f.n, frame, w, 2);
  get_bit(f.h, frame, w, 3);
  get_bit(f.v, frame, w, 4);
}

// The invalid flags and the P, A, D type flags of word 11.
template <size_t Extent>
void decode_solution_flags(NavRecords& flags, Words<Extent> frame) {
  // W is left out here because this function serves both solutions and 1001 has no such bit.
  // Reading it here would let a 1001 overwrite the value that the last 1000 set.
  decode_invalid_flags(flags.invalid, frame);
  get_bit(flags.type.p, frame, SolutionWords::kTypeBits, 0);
  get_bit(flags.type.a, frame, SolutionWords::kTypeBits, 1);
  get_bit(flags.type.d, frame, SolutionWords::kTypeBits, 2);
}

// Reads the part that both solutions share. The sequence numbers and status words sit at fixed
// positions, but the polar word of 1000 shifts what follows, so the time block is found through
// the layout passed in. A caller must pass the layout that matches its message, or the time fields
// are taken from neighbouring words.
template <size_t Extent>
void decode_solution_header(SolutionHeader& h, Words<Extent> frame, const SolutionLayout& at) {
  using S = SolutionWords;
  get_word(h.sequence, frame, S::kSequence);
  get_word(h.measurement_sequence, frame, S::kMeasurementSequence);
  get_word(h.invalid_bits, frame, S::kInvalidBits);
  get_word(h.type_bits, frame, S::kTypeBits);
  get_word(h.satellites_used, frame, S::kSatellitesUsed);
  using T = SolutionTimeWords;
  // The offsets in SolutionTimeWords count from the GPS week, so one base moves the whole block of
  // GPS time and UTC date.
  const int w = at.gps_week;
  get_word(h.gps_week, frame, w + T::kGpsWeek);
  get_long(h.gps_seconds, frame, w + T::kGpsSeconds);
  get_long(h.gps_nanoseconds, frame, w + T::kGpsNanoseconds);
  get_word(h.utc_day, frame, w + T::kUtcDay);
  get_word(h.utc_month, frame, w + T::kUtcMonth);
  get_word(h.utc_year, frame, w + T::kUtcYear);
  get_word(h.utc_hours, frame, w + T::kUtcHours);
  get_word(h.utc_minutes, frame, w + T::kUtcMinutes);
  get_word(h.utc_seconds, frame, w + T::kUtcSeconds);
}

// The estimates come after message-specific fields of different length, so their start is taken
// from the layout, as with the time block. The offsets within the block are common to both
// messages.
template <size_t Extent>
void decode_error_estimates(ErrorEstimates& e, Words<Extent> frame, const SolutionLayout& at) {
  using E = ErrorEstimateWords;
  const int w = at.errors;
  get_long(e.ehpe, frame, w + E::kEhpe);
  get_long(e.evpe, frame, w + E::kEvpe);
  get_long(e.ete, frame, w + E::kEte);
  // This estimate is a single word between 32-bit values, so the offsets in this block do not
  // advance by a constant step.
  get_word(e.ehve, frame, w + E::kEhve);
  get_long(e.clock_bias, frame, w + E::kClockBias);
  get_long(e.clock_bias_sigma, frame, w + E::kClockBiasSigma);
  get_long(e.clock_drift, frame, w + E::kClockDrift);
  get_long(e.clock_drift_sigma, frame, w + E::kClockDriftSigma);
}

template <size_t Extent>
void decode_1000_from(NavRecords& flags, Words<Extent> frame, Record1000& rec) {
  decode_solution_header(rec.header, frame, kLayout1000);
  using W = Words1000;
  get_word(rec.polar, frame, W::kPolar);
  get_long(rec.latitude, frame, W::kLatitude);
  get_long(rec.longitude, frame, W::kLongitude);
  get_long(rec.height, frame, W::kHeight);
  get_word(rec.geoidal_separation, frame, W::kGeoidalSeparation);
  get_long(rec.ground_speed, frame, W::kGroundSpeed);
  get_word(rec.true_course, frame, W::kTrueCourse);
  get_word(rec.magnetic_variation, frame, W::kMagneticVariation);
  get_word(rec.climb_rate, frame, W::kClimbRate);
  get_word(rec.datum, frame, W::kDatum);
  decode_error_estimates(rec.errors, frame, kLayout1000);

  // The record already has the raw status words from the header. This step splits them again into
  // the flag variables in NavRecords, which remain after the record is gone.
  decode_solution_flags(flags, frame);
  // This has to stay outside the shared flag decoder, since 1000 is the one solution that carries
  // the bit.
  get_bit(flags.type.w, frame, W::kTypeBits, 3);
}

template <size_t Extent>
void decode_1001_from(NavRecords& flags, Words<Extent> frame, Record1001& rec) {
  decode_solution_header(rec.header, frame, kLayout1001);
  // Each component is a 32-bit value over two words, hence the step of 2 * k: X starts at
  // kPosition, Y at kPosition + 2 and Z at kPosition + 4. The velocity words follow the same
  // pattern from their own start.
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, Words1001::kPosition + 2 * k);
    get_long(rec.velocity[k], frame, Words1001::kVelocity + 2 * k);
  }
  get_word(rec.datum, frame, Words1001::kDatum);
  decode_error_estimates(rec.errors, frame, kLayout1001);

  // 1001 carries no W bit: the W flag keeps what the last 1000 left.
  decode_solution_flags(flags, frame);
}

}  // namespace

// Both end with the error estimates.
void decode_message_1000(NavRecords& flags, FrameView frame, Record1000& rec) {
  // The view type passed to the lambda selects the Extent of decode_1000_from and of the helpers
  // it calls. Both references are used during this call and are not kept by the decoder.
  read_through_fixed_view<Words1000::kLastWord>(
      frame, [&](auto words) { decode_1000_from(flags, words, rec); });
}

void decode_message_1001(NavRecords& flags, FrameView frame, Record1001& rec) {
  read_through_fixed_view<Words1001::kLastWord>(
      frame, [&](auto words) { decode_1001_from(flags, words, rec); });
}

// The reduced solution has no time block, status words or error estimates to decode here, so it
// bypasses the shared helpers and takes no NavRecords. The validity and type flags therefore still
// describe the last 1000 or 1001 after a 1009.
void decode_message_1009(FrameView frame, Record1009& rec) {
  get_word(rec.sequence, frame, Words1009::kSequence);
  get_word(rec.measurement_sequence, frame, Words1009::kMeasurementSequence);
  for (int k = 0; k < 3; ++k) {
    get_long(rec.position[k], frame, Words1009::kPosition + 2 * k);
    get_long(rec.velocity[k], frame, Words1009::kVelocity + 2 * k);
  }
}
