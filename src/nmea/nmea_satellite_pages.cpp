// GSA (fix mode, satellites used, dilutions), GSV (satellites in view and the tracking table)
// and PTQXZCH (the receiver's channel table, which owns rows 28-39 once it has been seen).
#include <algorithm>

#include "display/page_text.h"
#include "nmea/nmea_handlers.h"
#include "console/screen_output.h"
#include "vestor.h"

namespace {

constexpr int kTableFirstRow = 28;
constexpr int kTableLastRow = 39;
constexpr int kVisibleFirstRow = 2;
constexpr int kVisibleLastRow = 13;

int16_t clamp_count(long count) {
  return static_cast<int16_t>(std::clamp(count, 0L, long{kNmeaSatelliteSlots}));
}

void show_visible_table(Vestor& v) {
  const NmeaSatelliteTables& t = v.nmea.sats;
  put_formatted_at(v, 2, 23, "%2d", t.visible_count);
  int row = kVisibleFirstRow;
  for (int i = 0; i < t.visible_count; ++i) {
    const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
    if (s.prn == 0) continue;
    if (s.elevation != 0.0f && s.azimuth != 0.0f)
      put_formatted_at(v, row, 46, "%2d  %4.1f" DEGREE_SIGN " %4.0f" DEGREE_SIGN, s.prn,
                       static_cast<double>(s.elevation), static_cast<double>(s.azimuth));
    else
      put_formatted_at(v, row, 46, "%2d %12s", s.prn, "");
    ++row;
  }
  for (; row <= kVisibleLastRow; ++row) put_formatted_at(v, row, 46, "%15s", "");
}

// Used satellites first (with their SNR from the visible table), then the other tracked
// satellites marked '*'. The table stops at row 39 however many rows it would need.
void show_tracking_table(Vestor& v) {
  NmeaSatelliteTables& t = v.nmea.sats;
  struct Row {
    int16_t prn = 0;
    int16_t snr = 0;
  };
  std::array<Row, kNmeaSatelliteSlots> used_rows{};
  std::array<Row, kNmeaSatelliteSlots> others{};
  int other_count = 0;
  const int used_count = std::min<int>(t.used_count, kNmeaSatelliteSlots);
  for (int i = 0; i < t.visible_count; ++i) {
    const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
    if (s.snr == 0) continue;
    auto used_end = t.used.begin() + used_count;
    auto found = std::find(t.used.begin(), used_end, s.prn);
    if (found != used_end)
      used_rows[static_cast<size_t>(found - t.used.begin())] = {s.prn, s.snr};
    else
      others[static_cast<size_t>(other_count++)] = {s.prn, s.snr};
  }
  int row = kTableFirstRow;
  for (int k = 0; k < used_count && row <= kTableLastRow; ++k, ++row)
    put_formatted_at(v, row, 5, " %2d        %2d", used_rows[size_t(k)].prn, used_rows[size_t(k)].snr);
  for (int k = 0; k < other_count && row <= kTableLastRow; ++k, ++row)
    put_formatted_at(v, row, 5, "*%2d        %2d", others[size_t(k)].prn, others[size_t(k)].snr);
  for (; row <= kTableLastRow; ++row) put_formatted_at(v, row, 5, "%15s", "");
  t.used_count = 0;  // the next GSV shows used rows only if a GSA came in between
}

}  // namespace

void handle_gsa(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  auto mode = static_cast<int16_t>(nmea_int(f[2]));
  if (mode == 1) put_formatted_at(v, 2, 7, " NONE");
  if (mode == 2) put_formatted_at(v, 2, 7, "   2D");
  if (mode == 3) put_formatted_at(v, 2, 7, "   3D");
  if (mode != t.last_fix_mode) ring_bells(v, 1);
  t.last_fix_mode = mode;

  t.used_count = 0;
  for (int k = 0; k < kNmeaSatelliteSlots; ++k) {
    auto prn = static_cast<int16_t>(nmea_int(f[3 + k]));
    if (prn == 0) break;
    t.used[static_cast<size_t>(k)] = prn;
    t.used_count = static_cast<int16_t>(k + 1);
    if (!t.zch_seen) put_formatted_at(v, kTableFirstRow + k, 6, "%2d", prn);
    put_formatted_at(v, 1, 21, "  %2d", t.used_count);
  }
  const int rows[] = {5, 6, 7};
  for (int i = 0; i < 3; ++i) {
    auto dop = static_cast<float>(nmea_real(f[15 + i]));
    if (i == 1) v.nmea.solution.hdop = dop;
    if (dop != 0.0f) put_formatted_at(v, rows[i], 19, "%6.2f", static_cast<double>(dop));
  }
}

void handle_gsv(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  long message = nmea_int(f[2]);
  t.visible_count = clamp_count(nmea_int(f[3]));
  for (int j = 0; j < 4; ++j) {
    long slot = 4 * (message - 1) + j;
    if (slot < 0 || slot >= kNmeaSatelliteSlots) continue;  // only slots 1-12 exist
    NmeaSatellite& s = t.visible[static_cast<size_t>(slot)];
    s.prn = static_cast<int16_t>(nmea_int(f[4 + 4 * j]));
    s.elevation = static_cast<float>(nmea_real(f[5 + 4 * j]));
    s.azimuth = static_cast<float>(nmea_real(f[6 + 4 * j]));
    s.snr = static_cast<int16_t>(nmea_int(f[7 + 4 * j]));
  }
  show_visible_table(v);
  if (!t.zch_seen) show_tracking_table(v);
}

void handle_zch(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  t.zch_seen = true;
  for (int c = 1; c <= kNmeaSatelliteSlots; ++c) {
    auto prn = static_cast<int16_t>(nmea_int(f[2 * c - 1]));
    unsigned status = nmea_hex(f[2 * c], 1);
    int16_t snr = 0;
    for (int i = 0; i < t.visible_count; ++i) {
      const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
      if (s.prn == prn) {
        snr = s.snr;
        break;
      }
    }
    const int row = 27 + c;
    put_formatted_at(v, row, 2, "%2d  %2d  ", c, prn);
    if (prn == 0) {
      // A channel without a satellite shows no status left from the one it had before.
      put_formatted_at(v, row, 10, "%10s", "");
      continue;
    }
    put_formatted_at(v, row, 10, "%u%u%u%u", status & 1u, (status >> 2) & 1u, (status >> 1) & 1u,
                     (status >> 3) & 1u);
    if (status & 4u)
      put_formatted_at(v, row, 14, "  %2d", snr);
    else
      put_formatted_at(v, row, 14, "%6s", "");
  }
}
