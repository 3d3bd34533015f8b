// GSA (fix mode, satellites used, dilutions), GSV (satellites in view and the tracking table)
// and PTQXZCH (the receiver's channel table, which owns rows 28-39 once it has been seen).
#include <algorithm>

#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "nmea/nmea_handlers.h"
#include "nmea/nmea_page_fields.h"
#include "nmea/nmea_relaxed_satellites.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr int kTableFirstRow = 28;
constexpr int kVisibleFirstRow = 2;
constexpr int kVisibleLastRow = 13;

// The count comes from the sentence and bounds loops over the satellite arrays, so 15 becomes 12
// and -1 becomes 0.
int16_t clamp_count(long count) {
  return static_cast<int16_t>(std::clamp(count, 0L, long{kNmeaSatelliteSlots}));
}

// A value %2d shows in two cells.
bool two_cells(int value) { return value >= -9 && value <= 99; }

// Draws from the copy in seen, not from the live tables. Slots with PRN 0 are skipped without
// using a row, so the list closes up.
void paint_visible_table(Vestor& v) {
  const NmeaSeenVisible& t = v.nmea.seen.visible;
  put_formatted_at(v, 2, 23, "%2d", t.visible_count);
  int row = kVisibleFirstRow;
  for (int i = 0; i < t.visible_count; ++i) {
    const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
    if (s.prn == 0) continue;
    // An elevation or azimuth of 0 is taken as not reported and shown blank. Both forms fill 15
    // cells, so either one fully replaces the other.
    if (s.elevation != 0.0f && s.azimuth != 0.0f)
      put_formatted_at(v, row, 46, "%2d  %4.1f" DEGREE_SIGN " %4.0f" DEGREE_SIGN, s.prn,
                       static_cast<double>(s.elevation), static_cast<double>(s.azimuth));
    else
      put_formatted_at(v, row, 46, "%2d %12s", s.prn, "");
    ++row;
  }
  // Blanks the rows down to 13, so satellites of a longer earlier list disappear.
  for (; row <= kVisibleLastRow; ++row) put_formatted_at(v, row, 46, "%15s", "");
}

void show_visible_table(Vestor& v) {
  if (v.shell.screen_never_seen) return;  // only the painter reads the snapshot
  NmeaSeenVisible& seen = v.nmea.seen.visible;
  const NmeaSatelliteTables& t = v.nmea.sats;
  bool fits = true;
  for (int i = 0; i < t.visible_count; ++i) {
    const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
    fits = fits && two_cells(s.prn) && s.elevation > -9.95f && s.elevation < 99.95f &&
           s.azimuth > -99.5f && s.azimuth < 999.5f;
  }
  if (!fits) paint_seen_fields(v);
  seen.visible = t.visible;
  seen.visible_count = t.visible_count;
  paint_soon(v, fits, paint_visible_table);
}

// kBlankRow must stay 0, the default kind of NmeaSeenRow: rows that show_tracking_table does not
// fill are blank because of it.
enum TrackingRow : uint8_t { kBlankRow, kUsedRow, kOtherRow };

void paint_tracking_table(Vestor& v) {
  NmeaSeenTracking& t = v.nmea.seen.tracking;
  // The table comes first and the PRNs from a GSA after it, because those are newer and overwrite
  // columns 6-7. With only PRNs pending, no table row is touched.
  for (size_t k = 0; t.table_pending && k < t.rows.size(); ++k) {
    NmeaSeenRow& r = t.rows[k];
    const int row = kTableFirstRow + static_cast<int>(k);
    // A satellite row fills 13 cells, columns 5 to 17, while a blank row fills 15. Blanking first
    // clears columns 18-19 where a skipped blank row would have done so.
    if (r.kind == kBlankRow || r.tail_blanked) put_formatted_at(v, row, 5, "%15s", "");
    if (r.kind != kBlankRow)
      put_formatted_at(v, row, 5, "%c%2d        %2d", r.kind == kUsedRow ? ' ' : '*', r.prn, r.snr);
    r.tail_blanked = false;
  }
  t.table_pending = false;
  for (size_t k = 0; k < t.used_prn.size(); ++k) {
    if (t.used_pending[k]) put_formatted_at(v, kTableFirstRow + static_cast<int>(k), 6, "%2d", t.used_prn[k]);
    t.used_pending[k] = false;
  }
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
  std::array<NmeaSeenRow, kNmeaSatelliteSlots> rows{};
  size_t row = 0;
  bool fits = true;
  auto add = [&](const Row& r, uint8_t kind) {
    fits = fits && two_cells(r.prn) && two_cells(r.snr);
    rows[row++] = NmeaSeenRow{r.prn, r.snr, kind, 0, false};
  };
  for (int k = 0; k < used_count && row < rows.size(); ++k) add(used_rows[size_t(k)], kUsedRow);
  for (int k = 0; k < other_count && row < rows.size(); ++k) add(others[size_t(k)], kOtherRow);
  t.used_count = 0;  // the next GSV shows used rows only if a GSA came in between
  if (v.shell.screen_never_seen) return;  // only the painter reads the snapshot

  if (!fits) paint_seen_fields(v);
  NmeaSeenTracking& seen = v.nmea.seen.tracking;
  for (size_t k = 0; k < rows.size(); ++k) {
    // A blank row blanks columns 18-19, which a later row showing a satellite leaves alone.
    bool tail = seen.table_pending && (seen.rows[k].tail_blanked || seen.rows[k].kind == kBlankRow);
    seen.rows[k] = rows[k];
    seen.rows[k].tail_blanked = tail;
  }
  seen.table_pending = true;
  seen.used_pending.fill(false);  // the table covers the used satellites' column
  paint_soon(v, fits, paint_tracking_table);
}

// Starts at 1, which keeps a filled channel row apart from the default kind 0.
enum ChannelRow : uint8_t { kEmptyChannel = 1, kChannelNoSnr, kChannelSnr };

void paint_channel_table(Vestor& v) {
  v.nmea.seen.channels_pending = false;
  for (size_t k = 0; k < v.nmea.seen.channels.size(); ++k) {
    NmeaSeenRow& r = v.nmea.seen.channels[k];
    const int c = static_cast<int>(k) + 1;
    const int row = 27 + c;
    // The SNR form ends at column 17, the form without it at column 19, so only the SNR form needs
    // columns 18-19 blanked separately.
    if (r.kind == kChannelSnr && r.tail_blanked) put_text_at(v, "  ", row, 18);
    r.tail_blanked = false;
    put_formatted_at(v, row, 2, "%2d  %2d  ", c, r.prn);
    if (r.kind == kEmptyChannel) {
      // A channel without a satellite shows no status left from the one it had before.
      put_formatted_at(v, row, 10, "%10s", "");
      continue;
    }
    const unsigned status = r.status;
    // The digits are bits 0, 2, 1 and 3 in that order: status 5 shows "1100" and status 2 shows
    // "0010".
    put_formatted_at(v, row, 10, "%u%u%u%u", status & 1u, (status >> 2) & 1u, (status >> 1) & 1u,
                     (status >> 3) & 1u);
    if (r.kind == kChannelSnr)
      put_formatted_at(v, row, 14, "  %2d", r.snr);
    else
      put_formatted_at(v, row, 14, "%6s", "");
  }
}

// Every used satellite of the GSA into the epoch's list; a GSA of a new epoch starts it anew.
void note_epoch_used(NmeaSatelliteTables& t, const NmeaFields& f, bool same_epoch) {
  if (!same_epoch) t.epoch_used_count = 0;
  for (int field = 3; field < 3 + kNmeaSatelliteSlots; ++field) {
    long prn = nmea_int(f.view(field));
    if (prn <= 0 || prn > 999) continue;
    auto begin = t.epoch_used.begin();
    auto end = begin + t.epoch_used_count;
    if (std::find(begin, end, prn) != end) continue;
    if (t.epoch_used_count >= static_cast<int16_t>(t.epoch_used.size())) break;
    t.epoch_used[static_cast<size_t>(t.epoch_used_count++)] = static_cast<int16_t>(prn);
  }
}

}  // namespace

void handle_gsa(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  auto mode = static_cast<int16_t>(nmea_int(f.view(2)));
  if (mode == 1) show_page_field(v, NmeaPageField::Mode, text_value(" NONE", false));
  if (mode == 2) show_page_field(v, NmeaPageField::Mode, text_value("   2D", false));
  if (mode == 3) show_page_field(v, NmeaPageField::Mode, text_value("   3D", false));
  if (mode != t.last_fix_mode) ring_bells(v, 1);
  t.last_fix_mode = mode;

  // The relaxed reading adds the used satellites of an epoch's further GSA sentences.
  int k = v.nmea.relaxed ? relaxed_gsa_first_slot(v) : 0;
  t.used_count = static_cast<int16_t>(k);
  note_epoch_used(t, f, k > 0);
  for (int field = 3; field < 3 + kNmeaSatelliteSlots && k < kNmeaSatelliteSlots; ++field) {
    auto prn = static_cast<int16_t>(nmea_int(f.view(field)));
    if (prn == 0) break;
    // relaxed: a satellite above 32, or one an earlier GSA of the epoch gave, takes no slot
    if (v.nmea.relaxed && !relaxed_keeps_used(v, k, prn)) continue;
    t.used[static_cast<size_t>(k)] = prn;
    t.used_count = static_cast<int16_t>(k + 1);
    if (!t.zch_seen) {
      NmeaSeenTracking& seen = v.nmea.seen.tracking;
      if (!two_cells(prn)) paint_seen_fields(v);
      seen.used_prn[static_cast<size_t>(k)] = prn;
      seen.used_pending[static_cast<size_t>(k)] = true;
      paint_soon(v, two_cells(prn), paint_tracking_table);
    }
    show_page_field(v, NmeaPageField::Satellites, whole_value(t.used_count));
    ++k;
  }
  const NmeaPageField dops[] = {NmeaPageField::Pdop, NmeaPageField::Hdop, NmeaPageField::Vdop};
  for (int i = 0; i < 3; ++i) {
    auto dop = static_cast<float>(nmea_real(f.view(15 + i)));
    if (i == 1) v.nmea.solution.hdop = dop;
    if (dop != 0.0f) show_page_field(v, dops[i], number_value(static_cast<double>(dop)));
  }
}

void handle_gsv(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  if (v.nmea.relaxed) {
    collect_relaxed_gsv(v, f);
  } else {
    long message = nmea_int(f.view(2));
    t.visible_count = clamp_count(nmea_int(f.view(3)));
    for (int j = 0; j < 4; ++j) {
      long slot = 4 * (message - 1) + j;
      if (slot < 0 || slot >= kNmeaSatelliteSlots) continue;  // only slots 1-12 exist
      t.visible[static_cast<size_t>(slot)] = read_gsv_satellite(f, 4 + 4 * j);
    }
  }
  show_visible_table(v);
  if (!t.zch_seen) show_tracking_table(v);
}

void handle_zch(Vestor& v, const NmeaFields& f) {
  NmeaSatelliteTables& t = v.nmea.sats;
  t.zch_seen = true;
  if (v.shell.screen_never_seen) return;  // the rows are only painted
  std::array<NmeaSeenRow, kNmeaSatelliteSlots> rows{};
  bool fits = true;
  for (int c = 1; c <= kNmeaSatelliteSlots; ++c) {
    auto prn = static_cast<int16_t>(nmea_int(f.view(2 * c - 1)));
    auto status = static_cast<uint8_t>(nmea_hex(f.view(2 * c), 1));
    int16_t snr = 0;
    for (int i = 0; i < t.visible_count; ++i) {
      const NmeaSatellite& s = t.visible[static_cast<size_t>(i)];
      if (s.prn == prn) {
        snr = s.snr;
        break;
      }
    }
    uint8_t kind = prn == 0 ? kEmptyChannel : (status & 4u) != 0 ? kChannelSnr : kChannelNoSnr;
    fits = fits && two_cells(prn) && (kind != kChannelSnr || two_cells(snr));
    rows[static_cast<size_t>(c - 1)] = NmeaSeenRow{prn, snr, kind, status, false};
  }
  if (!fits) paint_seen_fields(v);
  for (size_t k = 0; k < rows.size(); ++k) {
    // A row without the SNR blanks columns 18-19, which a later row with it leaves alone.
    NmeaSeenRow& seen = v.nmea.seen.channels[k];
    bool tail = v.nmea.seen.channels_pending && (seen.tail_blanked || seen.kind != kChannelSnr);
    seen = rows[k];
    seen.tail_blanked = tail;
  }
  v.nmea.seen.channels_pending = true;
  paint_soon(v, fits, paint_channel_table);
}
