// Channels and satellites: 1002 (channel summary), 1003 (visible satellites) and 1005
// (differential status).
#include "binproto/nav_decode.h"

namespace {

// The fields of a 1002 frame. A view of known length lets the accessors' bounds checks
// fold away for the channel block, which is read for every message 1002.
template <size_t Extent>
void decode_1002_from(NavRecords& flags, std::span<const uint16_t, Extent> frame, Record1002& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.measurement_sequence, frame, 9);
  get_word(rec.gps_week, frame, 10);
  get_long(rec.gps_seconds, frame, 11);
  get_long(rec.gps_nanoseconds, frame, 13);
  for (int c = 0; c < kChannelCount; ++c) {
    // Three words per channel: channel 0 is words 15 to 17, channel 1 words 18 to 20.
    int w = 15 + 3 * c;
    Record1002::Channel& ch = rec.channels[c];
    get_word(ch.status_bits, frame, w);
    get_word(ch.satellite, frame, w + 1);
    get_word(ch.carrier_to_noise, frame, w + 2);
    ChannelFlags& f = flags.channel[static_cast<size_t>(c)];
    // Bits 0 to 3 of the status word are split out as flags, while the whole word stays in
    // status_bits.
    get_bit(f.u, frame, w, 0);
    get_bit(f.e, frame, w, 1);
    get_bit(f.v, frame, w, 2);
    get_bit(f.c, frame, w, 3);
  }
}

}  // namespace

void decode_message_1002(NavRecords& flags, FrameView frame, Record1002& rec) {
  // Words count from 1, so the view length equals the last word number: the last channel starts at
  // word 12 + 3 * kChannelCount and ends two words later.
  read_through_fixed_view<14 + 3 * kChannelCount>(
      frame, [&](auto words) { decode_1002_from(flags, words, rec); });
}

void decode_message_1003(FrameView frame, Record1003& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.gdop, frame, 9);
  get_word(rec.pdop, frame, 10);
  get_word(rec.hdop, frame, 11);
  get_word(rec.vdop, frame, 12);
  get_word(rec.tdop, frame, 13);
  get_word(rec.visible_count, frame, 14);
  // The loop does not stop at visible_count, so slots past that count hold whatever the frame
  // carries there and a reader has to apply the count itself.
  for (int k = 0; k < kChannelCount; ++k) {
    Record1003::Satellite& s = rec.satellites[k];
    get_word(s.satellite, frame, 15 + 3 * k);
    get_word(s.azimuth, frame, 16 + 3 * k);
    get_word(s.elevation, frame, 17 + 3 * k);
  }
}

void decode_message_1005(NavRecords& flags, FrameView frame, Record1005& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.status_bits, frame, 9);
  get_word(rec.station_id, frame, 10);
  get_word(rec.correction_age, frame, 11);
  get_word(rec.entry_count, frame, 12);
  get_bit(flags.differential_health, frame, 9, 0);
  get_bit(flags.differential_disabled, frame, 9, 1);
  // As in 1003, the count word is only stored: entry_count does not shorten this loop.
  for (int k = 0; k < kChannelCount; ++k) {
    int w = 13 + k;
    get_word(rec.entries[k], frame, w);
    DifferentialEntry& e = flags.differential[static_cast<size_t>(k)];
    // Six bits hold the satellite number, 0 to 63, and bits 6 to 12 the flags: 0x1045 gives
    // satellite 5 with e and i set. Bits 13 to 15 remain only in rec.entries.
    get_bits(e.satellite, frame, w, 0, 6);
    get_bit(e.e, frame, w, 6);
    get_bit(e.c, frame, w, 7);
    get_bit(e.u, frame, w, 8);
    get_bit(e.l, frame, w, 9);
    get_bit(e.r, frame, w, 10);
    get_bit(e.t, frame, w, 11);
    get_bit(e.i, frame, w, 12);
  }
}
