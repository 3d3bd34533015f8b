#include "shell/side_panel_data.h"

#include <algorithm>
#include <cmath>

#include "binproto/nav_decode.h"
#include "display/seen_frame.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPer1e4Radian = 0.005729577951308232;

// The entry of a satellite, added when it is not there yet; null when the table is full or
// the number is no satellite's.
PanelSatellite* entry(PanelSatellites& p, int prn) {
  if (prn <= 0) return nullptr;
  for (int k = 0; k < p.count; ++k)
    if (p.sats[static_cast<size_t>(k)].prn == prn) return &p.sats[static_cast<size_t>(k)];
  if (p.count >= kPanelSatelliteSlots) return nullptr;
  PanelSatellite& s = p.sats[static_cast<size_t>(p.count++)];
  s = PanelSatellite{};
  s.prn = prn;
  return &s;
}

void place(PanelSatellites& p, int prn, double azimuth, double elevation) {
  PanelSatellite* s = entry(p, prn);
  if (s == nullptr || !std::isfinite(azimuth) || !std::isfinite(elevation)) return;
  azimuth = std::fmod(azimuth, 360.0);
  if (azimuth < 0) azimuth += 360.0;
  s->placed = true;
  s->azimuth = azimuth;
  s->elevation = elevation;
}

void level(PanelSatellites& p, int prn, int value, bool used) {
  PanelSatellite* s = entry(p, prn);
  if (s == nullptr) return;
  s->has_level = true;
  s->level = value;
  s->used = s->used || used;
}

void talvex(const Vestor& v, PanelSatellites& p) {
  if (v.pages.seen_1003.size > 0) {
    Record1003 rec{};
    decode_message_1003(kept_frame_words(v.pages.seen_1003), rec);
    int count = std::clamp<int>(rec.visible_count, 0, kChannelCount);
    for (int k = 0; k < count; ++k) {
      const Record1003::Satellite& s = rec.satellites[k];
      place(p, s.satellite, s.azimuth * kDegreesPer1e4Radian, s.elevation * kDegreesPer1e4Radian);
    }
  }
  if (v.pages.seen_1002.size > 0) {
    NavRecords flags{};  // the channel flags of this message alone; the program's stay as they are
    Record1002 rec{};
    decode_message_1002(flags, kept_frame_words(v.pages.seen_1002), rec);
    for (int c = 0; c < kChannelCount; ++c) {
      const ChannelFlags& f = flags.channel[static_cast<size_t>(c)];
      if (f.v == 0) continue;  // a channel that tracks nothing has no bar
      level(p, rec.channels[c].satellite, rec.channels[c].carrier_to_noise, f.u != 0);
    }
  }
}

void nmea(const Vestor& v, PanelSatellites& p) {
  const NmeaSatelliteTables& t = v.nmea.sats;
  auto from_gsv = [&](const NmeaSatellite& s) {
    if (s.prn <= 0) return;
    place(p, s.prn, s.azimuth, s.elevation);
    if (!t.zch_seen && s.snr > 0) level(p, s.prn, s.snr, false);
  };
  if (v.nmea.relaxed) {
    // Every talker's sequence, satellites above 32 too.
    for (const NmeaTalkerSequence& q : v.nmea.relaxed_sats.talkers) {
      if (q.last_message == 0) continue;
      int slots = std::min<int>(4 * q.highest_message, kNmeaTalkerSlots);
      for (int k = 0; k < slots; ++k) from_gsv(q.slots[static_cast<size_t>(k)]);
    }
  } else {
    int count = std::clamp<int>(t.visible_count, 0, kNmeaSatelliteSlots);
    for (int k = 0; k < count; ++k) from_gsv(t.visible[static_cast<size_t>(k)]);
  }
  if (t.zch_seen) {
    // The channel table's signal, where the channel's status bit 2 says it has one.
    for (const NmeaSeenRow& r : v.nmea.seen.channels)
      if (r.prn > 0 && (r.status & 4u) != 0) level(p, r.prn, r.snr, false);
  }
  for (int k = 0; k < t.epoch_used_count; ++k) {
    int prn = t.epoch_used[static_cast<size_t>(k)];
    for (int i = 0; i < p.count; ++i)
      if (p.sats[static_cast<size_t>(i)].prn == prn) p.sats[static_cast<size_t>(i)].used = true;
  }
  p.full_level = 60;
}

void korvane(const Vestor& v, PanelSatellites& p) {
  const KorvaneState& k = v.korvane;
  int count = std::clamp<int>(k.visible_count, 0, kKorvaneVisibleSlots);
  for (int i = 0; i < count; ++i) {
    const KorvaneVisibleSatellite& s = k.visible[static_cast<size_t>(i)];
    place(p, s.prn, s.azimuth, s.elevation);
  }
  // A satellite on a channel is used while the receiver reports a fix.
  for (const KorvaneChannelSignal& c : k.channels)
    if (c.prn > 0) level(p, c.prn, c.level, k.fix);
  p.full_level = 63;
}

}  // namespace

PanelSatellites gather_panel_satellites(const Vestor& v) {
  PanelSatellites p;
  switch (v.shell.protocol) {
    case TalvexBinary: talvex(v, p); break;
    case TalvexNmea:
    case KorvaneNmea: nmea(v, p); break;
    case KorvaneBinary: korvane(v, p); break;
  }
  return p;
}
