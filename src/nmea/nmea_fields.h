// A sentence split into its fields, and the conversions the handlers read fields with. An empty
// or absent field reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "nmea/nmea_state.h"

// Field 0 is the sentence name, field k the k-th field after it. Each points into the split
// text; fields the sentence does not have point to an empty text.
struct NmeaFields {
  std::array<const char*, kNmeaMaxFields> field{};
  std::array<uint16_t, kNmeaMaxFields> length{};
  int count = 0;

  const char* operator[](int k) const {
    return k >= 0 && k < kNmeaMaxFields && field[static_cast<size_t>(k)] != nullptr
               ? field[static_cast<size_t>(k)]
               : "";
  }
  // The same field with its length.
  std::string_view view(int k) const {
    return k >= 0 && k < kNmeaMaxFields && field[static_cast<size_t>(k)] != nullptr
               ? std::string_view(field[static_cast<size_t>(k)], length[static_cast<size_t>(k)])
               : std::string_view();
  }
};

// Splits `text` (length `length`, writable) in place at its commas; a '*' ends the text (the
// checksum digits are no field). Stops after `limit` fields closed by a comma, leaving the rest
// of the text unsplit. Returns the number of fields.
int split_nmea_fields(char* text, int length, NmeaFields& fields, int limit = kNmeaMaxFields);

// A decimal integer from the field's start (digits after an optional sign; anything else ends
// it), kept within the 32-bit range.
long nmea_int(std::string_view field);
// A decimal real from the field's start: sign, digits, point, digits, exponent.
double nmea_real(std::string_view field);
// Up to `digits` hexadecimal digits from the field's start (either case).
unsigned nmea_hex(std::string_view field, int digits);

// The satellite group of a GSV whose PRN is field `first`: PRN, elevation, azimuth, SNR.
NmeaSatellite read_gsv_satellite(const NmeaFields& f, int first);
