#include "korvane/korvane_float.h"

#include <cmath>

namespace {

constexpr int kExcess = 128;
constexpr int kLargestExponent = 255;

// The fraction of |value| as an integer of `bits` bits below the leading 1, and the stored
// exponent, or false when the value is 0 or a NaN. `value` already has the precision the format
// keeps: its bits below the fraction are dropped here, not rounded.
bool split(double value, int bits, uint64_t& fraction, int& exponent, bool& negative) {
  if (value == 0.0 || std::isnan(value)) return false;
  negative = std::signbit(value);
  const uint64_t all_ones = (uint64_t{1} << bits) - 1;
  if (std::isinf(value)) {
    fraction = all_ones;
    exponent = kLargestExponent;
    return true;
  }
  int k = 0;
  double m = std::frexp(std::fabs(value), &k);  // m in [0.5, 1)
  exponent = k + kExcess;
  if (exponent < 0) return false;
  if (exponent > kLargestExponent) {
    fraction = all_ones;
    exponent = kLargestExponent;
    return true;
  }
  // m x 2^(bits + 1) has its leading 1 at bit `bits`; the bits below are the fraction.
  fraction = static_cast<uint64_t>(std::ldexp(m, bits + 1)) & all_ones;
  if (exponent == 0 && fraction == 0) return false;  // would read back as all-zero bytes
  return true;
}

}  // namespace

KorvaneFloat32 encode_korvane_float32(double value) {
  KorvaneFloat32 out{};
  uint64_t f = 0;
  int e = 0;
  bool negative = false;
  // Rounded to single precision first; a double beyond the single range becomes an infinity
  // there and is saturated like any value too large.
  double single = std::fabs(value) < 0x1p127 ? static_cast<double>(static_cast<float>(value))
                                             : value;
  if (!split(single, 23, f, e, negative)) return out;
  out[0] = static_cast<uint8_t>(e);
  out[1] = static_cast<uint8_t>(f);
  out[2] = static_cast<uint8_t>(f >> 8);
  out[3] = static_cast<uint8_t>(((f >> 16) & 0x7F) | (negative ? 0x80 : 0));
  return out;
}

KorvaneFloat48 encode_korvane_float48(double value) {
  KorvaneFloat48 out{};
  uint64_t f = 0;
  int e = 0;
  bool negative = false;
  if (!split(value, 39, f, e, negative)) return out;
  out[0] = static_cast<uint8_t>(e);
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(f >> (8 * i));
  out[5] = static_cast<uint8_t>(((f >> 32) & 0x7F) | (negative ? 0x80 : 0));
  return out;
}

float decode_korvane_float32(const KorvaneFloat32& b) {
  if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) return 0.0f;
  uint32_t mantissa = (uint32_t{b[3] | 0x80u} << 16) | (uint32_t{b[2]} << 8) | b[1];
  double magnitude = std::ldexp(static_cast<double>(mantissa), b[0] - kExcess - 24);
  return static_cast<float>((b[3] & 0x80) ? -magnitude : magnitude);
}

double decode_korvane_float48(const KorvaneFloat48& b) {
  bool zero = true;
  for (uint8_t x : b) zero = zero && x == 0;
  if (zero) return 0.0;
  uint64_t mantissa = uint64_t{b[5] | 0x80u} << 32;
  for (int i = 0; i < 4; ++i) mantissa |= uint64_t{b[static_cast<size_t>(1 + i)]} << (8 * i);
  double magnitude = std::ldexp(static_cast<double>(mantissa), b[0] - kExcess - 40);
  return (b[5] & 0x80) ? -magnitude : magnitude;
}
