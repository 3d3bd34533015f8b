// The measurement detail page (message 1102, shown with -D): time of week, the twelve channels'
// carrier phase, pseudo range and range rate, the clock and temperature fields, and the "RNG"
// extraction line.
#include <cstdio>
#include <string>

#include "binproto/talvex_words.h"
#include "display/status_pages.h"
#include "shown/nav_solution_fields.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr uint16_t kNotTrackingStatus = 0x0100;

// Joins three 16-bit words, lowest first: {1, 2, 0} gives 1 + 2 * 65536 = 131073. The sum is done
// in doubles, which hold any 48-bit integer exactly.
double unsigned_48(const uint16_t (&w)[3]) {
  return static_cast<double>(w[0]) + 65536.0 * w[1] + 65536.0 * 65536.0 * w[2];
}

}  // namespace

void show_message_1102(Vestor& v, Record1102& rec) {
  // With fast extraction on, nothing below runs: no RNG line, no temperature model and no
  // painting.
  if (v.bin.fast_extract) return;

  double tow = rec.time_low * 0.02 + rec.time_high * 10737418.24;
  // Shifts by one week at most: -0.5 becomes 604799.5.
  if (tow < 0) tow += kSecondsPerWeek;
  if (tow > kSecondsPerWeek) tow -= kSecondsPerWeek;

  double pr[12], cp[12], rr[12];
  for (size_t c = 0; c < 12; ++c) {
    Record1102::Channel& ch = rec.channels[c];
    // Overwrites the status word in the caller's record, so a weak channel reads 256 in the RNG
    // line and 0100 on the page.
    if (ch.power <= Words1102::kWeakPower) ch.csw1 = kNotTrackingStatus;
    pr[c] = unsigned_48(ch.pseudo_range) * Words1102::kRangeUnit;
    cp[c] = unsigned_48(ch.carrier_phase) * Words1102::kRangeUnit;
    rr[c] = ch.range_rate * Words1102::kRateUnit;
  }

  if (extracting(v, "RNG")) {
    std::FILE* f = v.shell.extraction_file;
    std::fprintf(f, "%16.9lf", tow);
    for (size_t c = 0; c < 12; ++c)
      std::fprintf(f, "\t%03d\t%12.3lf\t%12.3lf\t%9.3lf", rec.channels[c].csw1, pr[c], cp[c], rr[c]);
    std::fprintf(f, "\n");  // flushed with the screen's presenting, as every extraction line
  }

  // The frequency-standard store reads these; the rest is the page.
  TemperatureModel& t = v.pages.temperature;
  // Set before the early return below, because the model is needed even when the screen is never
  // seen.
  t.reference_temperature = 23.0;
  t.slope_per_count = -0.007801055908203125;
  t.reference_count = 47000;
  if (v.shell.screen_never_seen) return;

  put_formatted_at(v, 7, 31, "%05d", rec.sequence);
  for (size_t c = 0; c < 12; ++c) {
    const Record1102::Channel& ch = rec.channels[c];
    const int row = 28 + static_cast<int>(c);
    put_formatted_at(v, row, 2, "%2d", static_cast<int>(c) + 1);
    put_formatted_at(v, row, 6, "%2d", ch.satellite);
    // A zero range rate blanks the channel's measurements, and the blanks match the field widths
    // so that no old digits stay behind.
    if (ch.range_rate != 0) {
      put_formatted_at(v, row, 20, "%12.3lf", cp[c]);
      put_formatted_at(v, row, 34, "%12.3lf", pr[c]);
      put_formatted_at(v, row, 47, "%9.3lf", rr[c]);
      put_formatted_at(v, row, 58, "%04X", ch.csw1);
      put_formatted_at(v, row, 64, "%04X", ch.csw2);
    } else {
      put_formatted_at(v, row, 20, "%12s", "");
      put_formatted_at(v, row, 34, "%12s", "");
      put_formatted_at(v, row, 47, "%9s", "");
      // Ten blanks from column 58 clear both status words, including the gap between them.
      put_formatted_at(v, row, 58, "%10s", "");
    }
  }

  // The conversion to an integer drops the fraction, rounding toward zero.
  long bias = static_cast<long>(static_cast<int32_t>(unsigned_48(rec.clock_bias) * Words1102::kRangeUnit));
  long drift = static_cast<long>(static_cast<int32_t>(rec.clock_drift * Words1102::kRateUnit));
  // The slope is negative, so a lower count means a higher temperature: 47000 gives 23.0 and 46000
  // gives 30.8.
  double temperature =
      (rec.temperature_count - t.reference_count) * t.slope_per_count + t.reference_temperature;
  put_formatted_at(v, 22, 37, "%9ld", bias);
  put_formatted_at(v, 23, 37, "%9ld", drift);
  put_formatted_at(v, 24, 42, "%4.1f", temperature);
  put_formatted_at(v, 25, 41, "%5hu", rec.temperature_count);
}
