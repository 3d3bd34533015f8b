#include "nmea/nmea_relaxed_satellites.h"

#include <algorithm>

#include "nmea/nmea_dispatch.h"
#include "vestor.h"

namespace {

constexpr int kGsvGroupFields = 4;  // PRN, elevation, azimuth, SNR
constexpr int kGsvFirstGroup = 4;

bool in_table(long prn) { return prn >= 1 && prn <= kNmeaTableHighestPrn; }

// The union of the talkers' sequences, GP first, a satellite a talker lists twice counted
// once; those numbered 1-32 fill the table from its first slot.
void build_union(Vestor& v) {
  NmeaSatelliteTables& t = v.nmea.sats;
  t.visible = {};
  int in_view = 0;
  size_t filled = 0;
  for (const NmeaTalkerSequence& seq : v.nmea.relaxed_sats.talkers) {
    for (auto s = seq.slots.begin(); s != seq.slots.end(); ++s) {
      if (s->prn == 0) continue;
      auto same = [&](const NmeaSatellite& o) { return o.prn == s->prn; };
      if (std::find_if(seq.slots.begin(), s, same) != s) continue;
      ++in_view;
      if (in_table(s->prn) && filled < t.visible.size()) t.visible[filled++] = *s;
    }
  }
  t.visible_count = static_cast<int16_t>(std::min(in_view, kNmeaSatelliteSlots));
}

}  // namespace

void collect_relaxed_gsv(Vestor& v, const NmeaFields& f) {
  const int talker = std::max(0, nmea_talker_index(f.view(0)));
  NmeaTalkerSequence& seq = v.nmea.relaxed_sats.talkers[static_cast<size_t>(talker)];
  const long message = nmea_int(f.view(2));
  if (message >= 1 && message <= kNmeaTalkerSlots / kGsvGroupFields) {
    if (message <= seq.last_message) seq.slots = {};
    seq.last_message = static_cast<int16_t>(message);
    const int groups = std::clamp((f.count - kGsvFirstGroup) / kGsvGroupFields, 0, 4);
    for (int j = 0; j < groups; ++j) {
      const int field = kGsvFirstGroup + kGsvGroupFields * j;
      seq.slots[static_cast<size_t>(4 * (message - 1) + j)] = read_gsv_satellite(f, field);
    }
  }
  build_union(v);
}

int relaxed_gsa_first_slot(Vestor& v) {
  NmeaRelaxedSatellites& r = v.nmea.relaxed_sats;
  const double now = v.nmea.solution.time_of_day;
  const int first = now == r.gsa_time ? v.nmea.sats.used_count : 0;
  r.gsa_time = now;
  return first;
}

bool relaxed_keeps_used(const Vestor& v, int filled, long prn) {
  const NmeaSatelliteTables& t = v.nmea.sats;
  return in_table(prn) && std::find(t.used.begin(), t.used.begin() + filled, prn) == t.used.begin() + filled;
}
