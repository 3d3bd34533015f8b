#include "nmea/nmea_relaxed_satellites.h"

#include <algorithm>

#include "nmea/nmea_dispatch.h"
#include "vestor.h"

namespace {

constexpr int kGsvGroupFields = 4;  // PRN, elevation, azimuth, SNR
constexpr int kGsvFirstGroup = 4;
constexpr int kGsvGroups = 4;

bool in_table(long prn) { return prn >= 1 && prn <= kNmeaTableHighestPrn; }

// The union of the talkers' sequences, GP first. Each sequence gives the satellites of its
// slots up to its count, as the table takes a GP sequence's (or up to its last message, where
// a sequence numbered on from another talker's holds more than its count says); those numbered
// 1-32 fill the table from its first slot. The satellites in view are the sequences' counts
// added, a sequence numbered on from another talker's counted with that one. A talker that
// sent no GSV in the last whole round is no longer in view.
void build_union(Vestor& v) {
  NmeaSatelliteTables& t = v.nmea.sats;
  const NmeaRelaxedSatellites& r = v.nmea.relaxed_sats;
  t.visible = {};
  int in_view = 0;
  int filled = 0;
  auto in_round = [&r](const NmeaTalkerSequence& seq) {
    return seq.last_message != 0 && seq.round + 1 >= r.round;
  };
  // Numbered on from another talker's sequence: not starting at 1, with the count of one that
  // does.
  auto numbered_on = [&](const NmeaTalkerSequence& seq) {
    return seq.first_message > 1 &&
           std::any_of(r.talkers.begin(), r.talkers.end(), [&](const NmeaTalkerSequence& o) {
             return in_round(o) && o.first_message == 1 && o.in_view == seq.in_view;
           });
  };
  for (const NmeaTalkerSequence& seq : r.talkers) {
    if (!in_round(seq)) continue;
    if (!numbered_on(seq)) in_view += seq.in_view;
    const int end = std::min(kNmeaTalkerSlots, std::max<int>(seq.in_view, 4 * seq.highest_message));
    for (int i = 0; i < end && filled < kNmeaSatelliteSlots; ++i) {
      const NmeaSatellite& s = seq.slots[static_cast<size_t>(i)];
      if (s.prn != 0 && in_table(s.prn)) t.visible[static_cast<size_t>(filled++)] = s;
    }
  }
  t.visible_count = static_cast<int16_t>(std::min(std::max(in_view, filled), kNmeaSatelliteSlots));
}

}  // namespace

void collect_relaxed_gsv(Vestor& v, const NmeaFields& f) {
  NmeaRelaxedSatellites& r = v.nmea.relaxed_sats;
  const int talker = std::max(0, nmea_talker_index(f.view(0)));
  NmeaTalkerSequence& seq = r.talkers[static_cast<size_t>(talker)];
  const long message = nmea_int(f.view(2));
  seq.in_view = static_cast<int16_t>(std::clamp(nmea_int(f.view(3)), 0L, long{kNmeaTalkerSlots}));
  if (message >= 1 && message <= kNmeaTalkerSlots / kGsvGroups) {
    if (seq.last_message == 0 || message <= seq.last_message) {
      seq.first_message = static_cast<int16_t>(message);
      seq.highest_message = 0;
      if (r.leader == talker || seq.round == r.round) {
        ++r.round;
        r.leader = talker;
      }
    }
    seq.round = r.round;
    seq.last_message = static_cast<int16_t>(message);
    seq.highest_message = std::max(seq.highest_message, seq.last_message);
    // A field after the last whole group (the signal id) is not read as a satellite.
    const int groups = (f.count - kGsvFirstGroup) / kGsvGroupFields;
    for (int j = 0; j < kGsvGroups; ++j) {
      seq.slots[static_cast<size_t>(kGsvGroups * (message - 1) + j)] =
          j < groups ? read_gsv_satellite(f, kGsvFirstGroup + kGsvGroupFields * j) : NmeaSatellite{};
    }
  }
  build_union(v);
}

int relaxed_gsa_first_slot(Vestor& v) {
  NmeaRelaxedSatellites& r = v.nmea.relaxed_sats;
  const double now = v.nmea.solution.time_of_day;
  // Without a time of day there is no epoch to add to.
  const int first = now != 0.0 && now == r.gsa_time ? v.nmea.sats.used_count : 0;
  r.gsa_time = now;
  return first;
}

bool relaxed_keeps_used(const Vestor& v, int filled, long prn) {
  const NmeaSatelliteTables& t = v.nmea.sats;
  const auto end = t.used.begin() + filled;
  return in_table(prn) && std::find(t.used.begin(), end, prn) == end;
}
