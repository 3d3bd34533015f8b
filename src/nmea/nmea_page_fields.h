// The data screen's fields that NMEA sentences of several kinds write (status, time, position,
// motion, dilutions, counts), painted when seen: each keeps the latest value written to it,
// whichever sentence wrote it, and is painted from that value before the screen is looked at.
#pragma once

#include "console/seen_painting.h"
#include "nmea/nmea_state.h"

struct Vestor;

// Shows `value` in `field` as the field's painter formats it: when seen, or at once (after
// what is pending) where the value would not keep the field's width.
void show_page_field(Vestor& v, NmeaPageField field, const NmeaSeenValue& value);

inline NmeaSeenValue text_value(const char* text, bool alert) {
  NmeaSeenValue value;
  value.text = text;
  value.alert = alert;
  return value;
}
inline NmeaSeenValue number_value(double number, bool delta = false, char letter = ' ') {
  NmeaSeenValue value;
  value.number = number;
  value.delta = delta;
  value.letter = letter;
  return value;
}
inline NmeaSeenValue whole_value(long whole) {
  NmeaSeenValue value;
  value.whole[0] = whole;
  return value;
}
