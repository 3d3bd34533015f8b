#include "nmea/nmea_fields.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <algorithm>

int split_nmea_fields(char* text, int length, NmeaFields& fields, int limit) {
  fields.field.fill(nullptr);
  fields.count = 0;
  if (length <= 0 || limit <= 0) return 0;
  limit = std::min(limit, kNmeaMaxFields);
  int closed = 0;
  bool opening = true;
  int found = 0;
  for (int i = 0; i < length; ++i) {
    if (opening) {
      fields.field[static_cast<size_t>(closed)] = text + i;
      opening = false;
    }
    char c = text[i];
    if (c == ',') {
      text[i] = '\0';
      ++closed;
      opening = true;
      if (closed == limit) {
        found = closed;
        break;
      }
    } else if (c == '*') {
      text[i] = '\0';
      found = closed + 1;
      break;
    }
    // A sentence without '*' ends at its last character, which stays part of its last field.
    if (i == length - 1) found = closed + 1;
  }
  // A text that ends with a comma leaves its last field without characters: an empty text.
  fields.count = found;
  return found;
}

long nmea_int(std::string_view field) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long value = 0;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > INT_MAX) value = INT_MAX;  // a damaged field cannot overflow the conversion
  }
  return negative ? -value : value;
}

double nmea_real(std::string_view field) {
  // Only the characters of a plain decimal number are taken, so that no text such as "nan",
  // "inf" or a hexadecimal number turns into a value the receiver never sent.
  size_t n = 0;
  if (n < field.size() && (field[n] == '+' || field[n] == '-')) ++n;
  bool digits = false;
  while (n < field.size() && std::isdigit(static_cast<unsigned char>(field[n]))) ++n, digits = true;
  if (n < field.size() && field[n] == '.') {
    ++n;
    while (n < field.size() && std::isdigit(static_cast<unsigned char>(field[n]))) ++n, digits = true;
  }
  if (!digits) return 0.0;
  if (n < field.size() && (field[n] == 'e' || field[n] == 'E')) {
    size_t e = n + 1;
    if (e < field.size() && (field[e] == '+' || field[e] == '-')) ++e;
    if (e < field.size() && std::isdigit(static_cast<unsigned char>(field[e]))) {
      while (e < field.size() && std::isdigit(static_cast<unsigned char>(field[e]))) ++e;
      n = e;
    }
  }
  // The text is a plain decimal number by now: from_chars reads it to the nearest double, as
  // strtod would; what it does not take whole (a value out of range) is left to strtod.
  const char* first = field.data();
  const char* last = first + n;
  if (*first == '+') ++first;
  double value = 0.0;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) {
    char text[64];
    if (n >= sizeof text) return 0.0;
    field.copy(text, n);
    text[n] = '\0';
    value = std::strtod(text, nullptr);
  }
  return std::isfinite(value) ? value : 0.0;
}

unsigned nmea_hex(std::string_view field, int digits) {
  unsigned value = 0;
  for (size_t i = 0; i < field.size() && static_cast<int>(i) < digits; ++i) {
    int c = std::toupper(static_cast<unsigned char>(field[i]));
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    else
      break;
  }
  return value;
}
