#include "nmea/nmea_fields.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101u;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

// The bytes of `w` that are ',' or '*', marked by their high bits, each one exactly.
uint64_t separators(uint64_t w) {
  auto zeros = [](uint64_t x) { return ~(((x & kLowBits) + kLowBits) | x | kLowBits); };
  return zeros(w ^ (kEachByte * ',')) | zeros(w ^ (kEachByte * '*'));
}

}  // namespace

int split_nmea_fields(char* text, int length, NmeaFields& fields, int limit) {
  // Only the fields of the last split were set.
  for (int k = 0; k < fields.count; ++k) {
    fields.field[static_cast<size_t>(k)] = nullptr;
    fields.length[static_cast<size_t>(k)] = 0;
  }
  fields.count = 0;
  if (length <= 0 || limit <= 0) return 0;
  limit = std::min(limit, kNmeaMaxFields);
  char* const end = text + length;
  int closed = 0;
  char* at = text;
  // Ends the field that starts at `at` with the separator at `stop` (or the text's end);
  // true when the split is done.
  auto close_field = [&](char* stop) {
    const auto k = static_cast<size_t>(closed);
    fields.field[k] = at;
    fields.length[k] = static_cast<uint16_t>(stop - at);
    // A sentence without '*' ends at its last character, which stays part of its last field.
    if (stop == end) {
      fields.count = closed + 1;
      return true;
    }
    const bool star = *stop == '*';
    *stop = '\0';
    if (star) {
      fields.count = closed + 1;
      return true;
    }
    if (++closed == limit) {
      fields.count = closed;
      return true;
    }
    at = stop + 1;
    // A text that ends with a comma leaves its last field without characters: an empty text.
    if (at == end) {
      fields.count = closed + 1;
      return true;
    }
    return false;
  };
  // The separators of eight bytes at a time, each handled in turn from the word's marks.
  char* word = text;
  for (; end - word >= 8; word += 8) {
    uint64_t w;
    std::memcpy(&w, word, sizeof w);
    for (uint64_t marks = separators(w); marks != 0; marks &= marks - 1)
      if (close_field(word + std::countr_zero(marks) / 8)) return fields.count;
  }
  for (; word != end; ++word)
    if ((*word == ',' || *word == '*') && close_field(word)) return fields.count;
  close_field(end);
  return fields.count;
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
  bool negative = false;
  if (n < field.size() && (field[n] == '+' || field[n] == '-')) negative = field[n++] == '-';
  // Up to 15 digits give a whole number that a double holds exactly; divided by a power of
  // ten that a double also holds exactly, it is the nearest double to the decimal value, as
  // strtod would give it.
  uint64_t mantissa = 0;
  int digit_count = 0;
  int decimals = 0;
  auto take_digits = [&](bool after_point) {
    for (; n < field.size() && field[n] >= '0' && field[n] <= '9'; ++n) {
      if (digit_count < 16) mantissa = mantissa * 10 + static_cast<uint64_t>(field[n] - '0');
      ++digit_count;
      if (after_point) ++decimals;
    }
  };
  take_digits(false);
  if (n < field.size() && field[n] == '.') {
    ++n;
    take_digits(true);
  }
  if (digit_count == 0) return 0.0;
  bool exponent = false;
  if (n < field.size() && (field[n] == 'e' || field[n] == 'E')) {
    size_t e = n + 1;
    if (e < field.size() && (field[e] == '+' || field[e] == '-')) ++e;
    if (e < field.size() && std::isdigit(static_cast<unsigned char>(field[e]))) {
      while (e < field.size() && std::isdigit(static_cast<unsigned char>(field[e]))) ++e;
      n = e;
      exponent = true;
    }
  }
  if (!exponent && digit_count <= 15) {
    constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double value = static_cast<double>(mantissa) / kPowers[decimals];
    return negative ? -value : value;
  }
  // Longer texts and exponents: from_chars reads them to the nearest double, as strtod would;
  // what it does not take whole (a value out of range) is left to strtod.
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
    const char c = field[i];
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
    else
      break;
  }
  return value;
}

NmeaSatellite read_gsv_satellite(const NmeaFields& f, int first) {
  NmeaSatellite s;
  s.prn = static_cast<int16_t>(nmea_int(f.view(first)));
  s.elevation = static_cast<float>(nmea_real(f.view(first + 1)));
  s.azimuth = static_cast<float>(nmea_real(f.view(first + 2)));
  s.snr = static_cast<int16_t>(nmea_int(f.view(first + 3)));
  return s;
}
