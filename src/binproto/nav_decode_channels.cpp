// Channels and satellites: 1002 (channel summary), 1003 (visible satellites) and 1005
// (differential status).
#include "binproto/nav_decode.h"
#include "binproto/talvex_words.h"

namespace {

// The fields of a 1002 frame. A view of known length lets the accessors' bounds checks
// fold away for the channel block, which is read for every message 1002.
template <size_t Extent>
void decode_1002_from(NavRecords& flags, std::span<const uint16_t, Extent> frame, Record1002& rec) {
  using W = Words1002;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.measurement_sequence, frame, W::kMeasurementSequence);
  get_word(rec.gps_week, frame, W::kGpsWeek);
  get_long(rec.gps_seconds, frame, W::kGpsSeconds);
  get_long(rec.gps_nanoseconds, frame, W::kGpsNanoseconds);
  // The same index c fills rec.channels and flags.channel, so entry c of both always describes the
  // same channel. All twelve blocks are read whatever the channels' status says.
  for (int c = 0; c < kChannelCount; ++c) {
    int w = W::channel(c);
    Record1002::Channel& ch = rec.channels[c];
    // The status word is kept twice: whole in the record, which is dropped after the page is
    // shown, and split into bits 0-3 in the flag variables, which outlive the call. A status word
    // of 0x0005 leaves u and v at 1 and e and c at 0.
    get_word(ch.status_bits, frame, w + W::kStatus);
    get_word(ch.satellite, frame, w + W::kSatellite);
    get_word(ch.carrier_to_noise, frame, w + W::kCarrierToNoise);
    ChannelFlags& f = flags.channel[static_cast<size_t>(c)];
    get_bit(f.u, frame, w + W::kStatus, 0);
    get_bit(f.e, frame, w + W::kStatus, 1);
    get_bit(f.v, frame, w + W::kStatus, 2);
    get_bit(f.c, frame, w + W::kStatus, 3);
  }
}

}  // namespace

void decode_message_1002(NavRecords& flags, FrameView frame, Record1002& rec) {
  // The lambda is generic because decode_1002_from is instantiated for the extent of the view it
  // is handed. A field added past Words1002::kLastWord would lie outside the fixed view, so that
  // constant has to grow with the layout.
  read_through_fixed_view<Words1002::kLastWord>(
      frame, [&](auto words) { decode_1002_from(flags, words, rec); });
}

void decode_message_1003(FrameView frame, Record1003& rec) {
  using W = Words1003;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.gdop, frame, W::kGdop);
  get_word(rec.pdop, frame, W::kPdop);
  get_word(rec.hdop, frame, W::kHdop);
  get_word(rec.vdop, frame, W::kVdop);
  get_word(rec.tdop, frame, W::kTdop);
  get_word(rec.visible_count, frame, W::kVisibleCount);
  // Twelve entries are copied regardless of visible_count, which is stored as received. A reader
  // that uses it as a loop limit has to bound it by kChannelCount first.
  for (int k = 0; k < kChannelCount; ++k) {
    Record1003::Satellite& s = rec.satellites[k];
    get_word(s.satellite, frame, W::satellite(k) + W::kSatellite);
    get_word(s.azimuth, frame, W::satellite(k) + W::kAzimuth);
    get_word(s.elevation, frame, W::satellite(k) + W::kElevation);
  }
}

void decode_message_1005(NavRecords& flags, FrameView frame, Record1005& rec) {
  using W = Words1005;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.status_bits, frame, W::kStatus);
  get_word(rec.station_id, frame, W::kStationId);
  get_word(rec.correction_age, frame, W::kCorrectionAge);
  get_word(rec.entry_count, frame, W::kEntryCount);
  get_bit(flags.differential_health, frame, W::kStatus, 0);
  get_bit(flags.differential_disabled, frame, W::kStatus, 1);
  // As with visible_count in 1003, entry_count does not limit this loop: all twelve flag entries
  // are rewritten, so none survives from an earlier 1005.
  for (int k = 0; k < kChannelCount; ++k) {
    int w = W::entry(k);
    get_word(rec.entries[k], frame, w);
    DifferentialEntry& e = flags.differential[static_cast<size_t>(k)];
    // The low six bits give the satellite number, 0-63, and bits 6-12 the seven flags. An entry of
    // 0x0145 gives satellite 5 with e and u at 1 and the other five at 0.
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
