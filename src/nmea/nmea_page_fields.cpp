/*
 * Decides for each new value of a shared screen field whether its painting can wait, and formats
 * the field when its turn comes. show_page_field checks the width, stores the value in
 * v.nmea.seen.values and hands paint_soon the field's painter. A painter carries no value: it
 * reads the stored one when it runs, so a field written twice before painting shows the later
 * value. The field enum indexes both the values and kPainters, and a new field needs a case in
 * keeps_width as well as in paint_field.
 */
#include "nmea/nmea_page_fields.h"

#include <utility>

#include "console/seen_painting.h"
#include "nmea/nmea_handlers.h"
#include "shown/page_text.h"
#include "shown/position_format.h"
#include "vestor.h"

namespace {

using F = NmeaPageField;

// Real limits are exclusive and whole-number limits inclusive; a NaN fails the comparisons and so
// counts as not fitting.
bool within(double x, double low, double high) { return x > low && x < high; }
bool within(long x, long low, long high) { return x >= low && x <= high; }

// True when the field's text keeps its width for `value` (the limits leave a margin); a
// wider text would reach into the fields beside it.
bool keeps_width(F field, const NmeaSeenValue& value) {
  const double x = value.number;
  switch (field) {
    case F::Status:
    case F::Mode:
    case F::Quality: return true;
    case F::Satellites: return within(value.whole[0], -9, 99);
    case F::Date:
      return within(value.whole[0], -9, 99) && within(value.whole[1], -9, 99) &&
             within(value.whole[2], -9, 99);
    case F::Time:
      // The seconds stop short of 99.99 because %05.2f rounds: 99.996 would print as 100.00, six
      // characters where five are kept.
      return x >= 0.0 && x < 99.99 && within(value.whole[0], -99, 999) && within(value.whole[1], -9, 99);
    case F::Pdop:
    case F::Hdop:
    case F::Vdop:
    case F::Speed:
    case F::Course: return within(x, -99.0, 999.0);
    // An offset is printed with %12.2f, and -99999999.99 fills those twelve characters, hence the
    // limit of 1e8 either way.
    case F::Latitude: return value.delta ? within(x, -1e8, 1e8) : x >= 0.0 && x < 98.0;
    case F::Longitude: return value.delta ? within(x, -1e8, 1e8) : x >= 0.0 && x < 998.0;
    case F::Height: return value.delta ? within(x, -1e8, 1e8) : within(x, -99999.0, 99999.0);
    case F::Variation: return x >= 0.0 && x < 99.9;
    case F::Separation: return within(x, -9.0, 999.0);
    case F::Station: return within(value.whole[0], -999, 9999);
    case F::Count: break;
  }
  return false;
}

const NmeaSeenValue& value_of(const Vestor& v, F field) {
  return v.nmea.seen.values[static_cast<size_t>(field)];
}

void paint_field(Vestor& v, F field) {
  const NmeaSeenValue& s = value_of(v, field);
  const double x = s.number;
  char text[48];
  switch (field) {
    case F::Status:
    case F::Mode:
    case F::Quality: {
      const int row = field == F::Status ? 1 : field == F::Mode ? 2 : 3;
      if (s.alert)
        put_alert_at(v, s.text, row, 7);
      else
        put_formatted_at(v, row, 7, "%s", s.text);
      break;
    }
    case F::Satellites: put_formatted_at(v, 1, 21, "  %2d", static_cast<int>(s.whole[0])); break;
    case F::Date:
      put_formatted_at(v, 1, 36, "%02ld/%02ld/%02ld", s.whole[0], s.whole[1], s.whole[2]);
      break;
    case F::Time:
      // Hours 12, minutes 5 and 7.5 seconds with the mark give "* 12:05:07.50"; without the mark a
      // blank takes its place and wipes an earlier one.
      put_formatted_at(v, 2, 31, "%s%3ld:%02ld:%05.2f", s.letter == '*' ? "*" : " ", s.whole[0],
                       s.whole[1], x);
      break;
    case F::Pdop: put_formatted_at(v, 5, 19, "%6.2f", x); break;
    case F::Hdop: put_formatted_at(v, 6, 19, "%6.2f", x); break;
    case F::Vdop: put_formatted_at(v, 7, 19, "%6.2f", x); break;
    case F::Latitude:
    case F::Longitude: {
      const int row = field == F::Latitude ? 14 : 15;
      if (s.delta) {
        put_formatted_at(v, row, 6, "%12.2f ", x);
        break;
      }
      if (field == F::Latitude)
        format_latitude_magnitude(x, s.letter, text, sizeof text);
      else
        format_longitude_magnitude(x, s.letter, text, sizeof text);
      put_formatted_at(v, row, 6, "%s", text);
      break;
    }
    case F::Height:
      if (s.delta)
        put_formatted_at(v, 16, 6, "%12.2f", x);
      else
        put_formatted_at(v, 16, 6, "    %8.1lf", x);
      break;
    case F::Speed: put_formatted_at(v, 14, 24, "%6.2f", x); break;
    case F::Course: put_formatted_at(v, 15, 24, " %5.1f" DEGREE_SIGN, x); break;
    case F::Variation: put_formatted_at(v, 16, 24, " %c%04.1f" DEGREE_SIGN, s.letter, x); break;
    case F::Separation:
      // The place follows the protocol at the time of painting, which can be later than the
      // sentence.
      if (v.shell.protocol == KorvaneNmea)
        put_formatted_at(v, 22, 77, "%3.0f", x);
      else
        put_formatted_at(v, 23, 69, "%3.0f", x);
      break;
    case F::Station: put_formatted_at(v, 22, 68, "%4ld", s.whole[0]); break;
    case F::Count: break;
  }
}

// A painter is called with the Vestor alone, so the field is fixed at compile time, one function
// per field.
template <NmeaPageField Field>
void paint_one(Vestor& v) {
  paint_field(v, Field);
}

// Entry k paints the field whose enum value is k, so Count has to stay behind the last real field.
template <size_t... I>
constexpr auto make_painters(std::index_sequence<I...>) {
  return std::array<SeenPainter, sizeof...(I)>{paint_one<static_cast<NmeaPageField>(I)>...};
}

constexpr auto kPainters = make_painters(std::make_index_sequence<static_cast<size_t>(F::Count)>());

}  // namespace

void show_page_field(Vestor& v, NmeaPageField field, const NmeaSeenValue& value) {
  if (v.shell.screen_never_seen) return;  // only the painters read the values
  const auto index = static_cast<size_t>(field);
  const bool fits = keeps_width(field, value);
  // With 12.0 pending for Speed, a new 1000.0 does not fit; stored before this flush, it would be
  // painted in place of the 12.0.
  if (!fits) paint_seen_fields(v);  // what is pending goes first, with the values it had
  v.nmea.seen.values[index] = value;
  paint_soon(v, fits, kPainters[index]);
}
