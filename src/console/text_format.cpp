#include "console/text_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A plain record without initialisers, so that the list of a format's conversions costs
// nothing until a conversion is read into it (`parse_directive` sets every member).
struct Directive {
  bool left;
  bool plus;
  bool space;
  bool zero;
  int width;
  int precision;  // -1: none given
  int length;     // 0 none, 1 h, 2 hh, 3 l, 4 ll, 5 z
  char conversion;
};

constexpr Directive kPlainDirective{false, false, false, false, 0, -1, 0, 0};

// Reads one conversion after its '%'; false for anything this formatter does not take.
bool parse_directive(const char*& p, Directive& s) {
  s = kPlainDirective;
  for (;; ++p) {
    if (*p == '-') s.left = true;
    else if (*p == '+') s.plus = true;
    else if (*p == ' ') s.space = true;
    else if (*p == '0') s.zero = true;
    else break;
  }
  while (*p >= '0' && *p <= '9') {
    s.width = s.width * 10 + (*p++ - '0');
    if (s.width > 4096) return false;
  }
  if (*p == '.') {
    ++p;
    s.precision = 0;
    while (*p >= '0' && *p <= '9') {
      s.precision = s.precision * 10 + (*p++ - '0');
      if (s.precision > 4096) return false;
    }
  }
  if (*p == 'h') {
    s.length = p[1] == 'h' ? 2 : 1;
    p += s.length;
  } else if (*p == 'l') {
    s.length = p[1] == 'l' ? 4 : 3;
    p += s.length - 2;
  } else if (*p == 'z') {
    s.length = 5;
    ++p;
  }
  s.conversion = *p;
  if (s.conversion == 0) return false;
  ++p;
  switch (s.conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X':
      return s.precision < 0;  // a digit count for integers is left to the C library
    case 'c': case '%':
      return s.length == 0 && s.precision < 0;
    case 's':
      return s.length == 0;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
      return s.length == 0 || s.length == 3;  // %lf is %f
    default:
      return false;
  }
}

// True when every conversion of the format is one this formatter writes.
// The conversions of a format, read once: false when one is not taken here or there are more
// than the list holds.
struct Conversions {
  Directive directives[24];
  const char* after[24];  // where the format goes on after each
  int count = 0;
};

bool all_taken(const char* format, Conversions& c) {
  for (const char* p = format; *p != 0;) {
    if (*p++ != '%') continue;
    if (c.count == static_cast<int>(std::size(c.directives))) return false;
    Directive& s = c.directives[c.count];
    if (!parse_directive(p, s)) return false;
    c.after[c.count++] = p;
  }
  return true;
}

class Out {
 public:
  Out(char* out, size_t size) : out_(out), size_(size) {}
  void put(char c) {
    if (n_ + 1 < size_) out_[n_] = c;
    ++n_;
  }
  void put(std::string_view s) {
    if (s.empty()) return;
    if (n_ + 1 < size_) {
      size_t room = size_ - 1 - n_;
      std::memcpy(out_ + n_, s.data(), s.size() < room ? s.size() : room);
    }
    n_ += s.size();
  }
  void pad(char c, int count) {
    if (count <= 0) return;
    auto wanted = static_cast<size_t>(count);
    if (n_ + 1 < size_) {
      size_t room = size_ - 1 - n_;
      std::memset(out_ + n_, c, wanted < room ? wanted : room);
    }
    n_ += wanted;
  }
  size_t finish() {
    if (size_ > 0) out_[n_ < size_ ? n_ : size_ - 1] = 0;
    return n_;
  }

 private:
  char* out_;
  size_t size_;
  size_t n_ = 0;
};

constexpr uint64_t kPowersOf10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull,
                                    10000000000000000000ull};

// "00" "01" ... "99": numbers are written two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// How many decimal digits n has (1 for 0): the bit width gives the count to within one.
int decimal_digits(uint64_t n) {
  int t = (static_cast<int>(std::bit_width(n | 1)) * 1233) >> 12;  // 1233 / 4096 just above log10(2)
  return t - ((n | 1) < kPowersOf10[t] ? 1 : 0) + 1;
}

// Writes the `count` low decimal digits of n (with leading zeros) so that they end at `end`.
void put_digits_before(char* end, uint64_t n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[static_cast<size_t>(n % 100) * 2], 2);
    n /= 100;
  }
  if (count > 0) end[-1] = static_cast<char>('0' + n % 10);
}

// A fixed-point number rounded to its precision: the digits before the point and the
// `precision` digits after it.
struct FixedDigits {
  uint64_t whole;
  uint64_t fraction;
};

// Writes "whole.fraction" (no point for precision 0) at p; returns the end.
char* put_fixed_digits(char* p, FixedDigits d, int whole_digits, int precision) {
  p += whole_digits;
  put_digits_before(p, d.whole, whole_digits);
  if (precision > 0) {
    *p = '.';
    p += 1 + precision;
    put_digits_before(p, d.fraction, precision);
  }
  return p;
}

constexpr double kExactPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
constexpr int kQuickFixedDigits = 17;
// The largest scaled value the quick path takes, and so at most 16 digits before the point.
constexpr double kQuickScaledLimit = 0x1p50;

// The quick path of the fixed form: |value| x 10^precision with one multiplication, rounded to
// an integer when the rounding is certain. Why it is exact when it answers:
// - 10^precision is exact as a double (precision <= 17 < 23), so the product y is the exact
//   p = x * 10^precision rounded once to the nearest double: p lies within half a step of
//   the doubles' grid from y, on whichever side of y it is.
// - y < 2^50, so the grid's step there is at most 2^-3: y's integer part n and its fraction
//   y - n are exact, and every half k + 0.5 is a point of the grid.
// - So when y is not a half, the half h nearest to it is at least a whole step from y, on
//   h's side, while p is at most half a step from y: p lies on y's side of h, rounds to the
//   integer y rounds to, and is no tie. A subnormal y is nowhere near a half.
// - When y is a half, p may be that exact tie (printf rounds it to even) or lie just either side
//   of it: the caller takes the exact path.
// y is rounded to an integer by adding 2^52, where the grid's step is 1: the sum is the integer
// nearest to y (a half is caught before it counts), its low 52 bits that integer, and taking
// 2^52 off again gives it back exactly, to tell a half by its distance from y. Additions and a
// move instead of the conversions to an integer and back, whose latency dominated a line.
// The digits before the point are the integer part of |value| (exact below 2^50), plus one when
// the fraction rounds up to a whole 10^precision: a multiplication, not a division.
bool fixed_quickly(double magnitude, int precision, FixedDigits& d) {
  if (precision < 0 || precision > kQuickFixedDigits) return false;
  const double y = magnitude * kExactPowersOf10[precision];
  if (!(y < kQuickScaledLimit)) return false;  // also NaN and infinity
  constexpr double kIntegerGrid = 0x1p52;
  const double rounded = y + kIntegerGrid;
  if (std::fabs((rounded - kIntegerGrid) - y) == 0.5) return false;
  const uint64_t scaled =
      std::bit_cast<uint64_t>(rounded) - std::bit_cast<uint64_t>(kIntegerGrid);
  const uint64_t scale = kPowersOf10[precision];
  d.whole = static_cast<uint64_t>(static_cast<int64_t>(magnitude));
  d.fraction = scaled - d.whole * scale;
  if (d.fraction == scale) {
    ++d.whole;
    d.fraction = 0;
  }
  return true;
}

// The longest text the quick path writes: a sign, 16 digits, the point and 17 decimals.
constexpr int kQuickFixedLength = 1 + 16 + 1 + kQuickFixedDigits;

// Writes sign + digits in the field: spaces before (or after, with '-'), or zeros between the
// sign and the digits with the '0' flag.
void put_field(Out& out, const Directive& s, std::string_view sign, std::string_view digits,
               bool zero_allowed) {
  int len = static_cast<int>(sign.size() + digits.size());
  int fill = s.width > len ? s.width - len : 0;
  if (s.left) {
    out.put(sign);
    out.put(digits);
    out.pad(' ', fill);
  } else if (s.zero && zero_allowed) {
    out.put(sign);
    out.pad('0', fill);
    out.put(digits);
  } else {
    out.pad(' ', fill);
    out.put(sign);
    out.put(digits);
  }
}

std::string_view positive_sign(const Directive& s) { return s.plus ? "+" : s.space ? " " : ""; }

// Writes n in decimal at p; returns the end.
char* put_decimal(char* p, uint64_t n) {
  const int count = decimal_digits(n);
  put_digits_before(p + count, n, count);
  return p + count;
}

// Writes n in hexadecimal at p, in the case asked; returns the end.
char* put_hexadecimal(char* p, uint64_t n, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  const int count = (static_cast<int>(std::bit_width(n | 1)) + 3) / 4;
  for (int i = count - 1; i >= 0; --i, n >>= 4) p[i] = digits[n & 15];
  return p + count;
}

void put_integer(Out& out, const Directive& s, va_list& args) {
  char buf[24];
  char* end = buf;
  std::string_view sign;
  if (s.conversion == 'd' || s.conversion == 'i') {
    long long value;
    switch (s.length) {
      case 1: value = static_cast<short>(va_arg(args, int)); break;
      case 2: value = static_cast<signed char>(va_arg(args, int)); break;
      case 3: value = va_arg(args, long); break;
      case 4: value = va_arg(args, long long); break;
      case 5: value = static_cast<long long>(va_arg(args, size_t)); break;
      default: value = va_arg(args, int); break;
    }
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    sign = value < 0 ? "-" : positive_sign(s);
    end = put_decimal(buf, magnitude);
  } else {
    unsigned long long value;
    switch (s.length) {
      case 1: value = static_cast<unsigned short>(va_arg(args, unsigned)); break;
      case 2: value = static_cast<unsigned char>(va_arg(args, unsigned)); break;
      case 3: value = va_arg(args, unsigned long); break;
      case 4: value = va_arg(args, unsigned long long); break;
      case 5: value = va_arg(args, size_t); break;
      default: value = va_arg(args, unsigned); break;
    }
    end = s.conversion == 'u' ? put_decimal(buf, value)
                              : put_hexadecimal(buf, value, s.conversion == 'X');
  }
  put_field(out, s, sign, std::string_view(buf, static_cast<size_t>(end - buf)), true);
}

__extension__ typedef unsigned __int128 Wide;

constexpr int kFastFixedDigits = 17;

// The fixed form of a finite magnitude below 2^63 with up to 17 decimals, exactly: the value
// is m x 2^e, so value x 10^precision is the integer m x 10^precision shifted by e, rounded
// half to even as printf rounds an exact tie. Returns the end of the text, or nullptr when
// the value is outside that range.
char* fixed_exactly(char* buf, double magnitude, int precision) {
  if (precision > kFastFixedDigits || !(magnitude < 9.2e18)) return nullptr;
  uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  int raw_exponent = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e = -1074;
  if (raw_exponent != 0) {
    m |= uint64_t{1} << 52;
    e = raw_exponent - 1075;
  }
  const uint64_t scale = kPowersOf10[precision];
  Wide q = 0;
  if (e >= 0) {
    q = (Wide{m} << e) * scale;  // below 2^63 x 10^17 < 2^120
  } else if (-e < 128) {
    int shift = -e;
    Wide product = Wide{m} * scale;  // below 2^110
    q = product >> shift;
    Wide rest = product - (q << shift);
    Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  uint64_t whole = 0;
  uint64_t fraction = 0;
  if ((q >> 64) == 0) {  // the usual case, without the slow 128-bit division
    auto narrow = static_cast<uint64_t>(q);
    whole = narrow / scale;
    fraction = narrow % scale;
  } else {
    whole = static_cast<uint64_t>(q / scale);
    fraction = static_cast<uint64_t>(q % scale);
  }
  return put_fixed_digits(buf, FixedDigits{whole, fraction}, decimal_digits(whole), precision);
}

// The floating conversions the quick fixed path does not take, correctly rounded.
void put_floating_exactly(Out& out, const Directive& s, double value) {
  const bool upper = s.conversion == 'F' || s.conversion == 'E' || s.conversion == 'G';
  std::string_view sign = std::signbit(value) ? "-" : positive_sign(s);
  if (!std::isfinite(value)) {
    // printf writes "inf" and "nan" with their sign, padded with spaces even with '0'.
    std::string_view text = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    put_field(out, s, sign, text, false);
    return;
  }
  // Up to 309 digits before the point and the precision after it.
  char buf[320 + 4200];
  int precision = s.precision < 0 ? 6 : s.precision;
  double magnitude = std::fabs(value);
  std::to_chars_result r{};
  switch (s.conversion) {
    case 'f': case 'F':
      if (char* end = fixed_exactly(buf, magnitude, precision)) {
        r.ptr = end;
        break;
      }
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, precision);
      break;
    case 'e': case 'E':
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
      break;
    default:
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::general,
                        precision == 0 ? 1 : precision);
      break;
  }
  if (r.ec != std::errc()) {
    put_field(out, s, sign, "", false);
    return;
  }
  if (upper)
    for (char* c = buf; c != r.ptr; ++c)
      if (*c == 'e') *c = 'E';
  put_field(out, s, sign, std::string_view(buf, static_cast<size_t>(r.ptr - buf)), true);
}

void put_floating(Out& out, const Directive& s, double value) {
  const int precision = s.precision < 0 ? 6 : s.precision;
  FixedDigits d;
  if ((s.conversion == 'f' || s.conversion == 'F') &&
      fixed_quickly(std::fabs(value), precision, d)) {
    char buf[kQuickFixedLength];
    char* end = put_fixed_digits(buf, d, decimal_digits(d.whole), precision);
    put_field(out, s, std::signbit(value) ? "-" : positive_sign(s),
              std::string_view(buf, static_cast<size_t>(end - buf)), true);
    return;
  }
  put_floating_exactly(out, s, value);
}

void put_string(Out& out, const Directive& s, const char* text) {
  if (text == nullptr) text = "(null)";
  size_t len = s.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(s.precision));
  put_field(out, s, "", std::string_view(text, len), false);
}

}  // namespace

int format_text_v(char* out, size_t size, const char* format, va_list args) {
  Conversions conversions;
  if (!all_taken(format, conversions)) return std::vsnprintf(out, size, format, args);
  va_list ap;
  va_copy(ap, args);
  Out o(out, size);
  int next = 0;
  for (const char* p = format; *p != 0;) {
    if (*p != '%') {
      const char* run = p;
      while (*p != 0 && *p != '%') ++p;
      o.put(std::string_view(run, static_cast<size_t>(p - run)));
      continue;
    }
    p = conversions.after[next];
    const Directive& s = conversions.directives[next++];
    switch (s.conversion) {
      case '%': o.put('%'); break;
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        put_field(o, s, "", std::string_view(&c, 1), false);
        break;
      }
      case 's': put_string(o, s, va_arg(ap, const char*)); break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        put_floating(o, s, va_arg(ap, double));
        break;
      default: put_integer(o, s, ap); break;
    }
  }
  va_end(ap);
  size_t n = o.finish();
  return n > static_cast<size_t>(INT32_MAX) ? -1 : static_cast<int>(n);
}

int format_field_width(const char* format) {
  int width = 0;
  for (const char* p = format; *p != 0;) {
    if (*p++ != '%') {
      ++width;
      continue;
    }
    Directive s;
    // A text's width is the least it takes: the program's own texts are what they are.
    if (!parse_directive(p, s) || s.conversion == 's') return -1;
    if (s.width > 0)
      width += s.width;
    else if (s.conversion == 'c' || s.conversion == '%')
      ++width;
    else
      return -1;
  }
  return width;
}

int format_field_v(char* out, size_t size, const char* format, va_list args) {
  const int n = format_text_v(out, size, format, args);
  if (n < 0 || size == 0) return n;
  const int width = format_field_width(format);
  if (width < 0 || n <= width) return n;
  const size_t stars = std::min(static_cast<size_t>(width), size - 1);
  std::memset(out, '*', stars);
  out[stars] = 0;
  return width;
}

int format_field(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = format_field_v(out, size, format, args);
  va_end(args);
  return n;
}

int format_text(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = format_text_v(out, size, format, args);
  va_end(args);
  return n;
}

int write_formatted(std::FILE* f, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  int n = format_text_v(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return -1;
  if (static_cast<size_t>(n) >= sizeof text) {
    // A line longer than the buffer: the C library writes it whole.
    va_start(args, format);
    n = std::vfprintf(f, format, args);
    va_end(args);
    return n;
  }
  return std::fwrite(text, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n) ? n : -1;
}

namespace {

// The line of fixed fields through the general formatter: for values the quick path does not
// take, and for lines longer than the stack buffer.
size_t put_fixed_fields(Out& o, std::span<const FixedField> fields, std::string_view separator,
                        std::string_view end) {
  Directive s = kPlainDirective;
  s.conversion = 'f';
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) o.put(separator);
    s.width = fields[i].width;
    s.precision = fields[i].precision;
    put_floating(o, s, fields[i].value);
  }
  o.put(end);
  return o.finish();
}

// The eight decimal digits of n < 10^8, leading zeros included, as eight characters in the
// order they are written (the first at the lowest address): the two halves of four digits, then
// the four pairs, then the eight digits are split side by side in the lanes of one word, with
// multiplications by reciprocals exact for the lanes' ranges (x 5243 / 2^19 is / 100 below
// 43699, x 103 / 2^10 is / 10 below 179). Without the table and without a dependent chain of
// divisions by 100.
uint64_t eight_digits(uint32_t n) {
  const uint32_t high = n / 10000;
  const uint64_t halves = high | (static_cast<uint64_t>(n - high * 10000) << 32);
  const uint64_t hundreds = ((halves * 5243) >> 19) & 0x0000007F0000007Full;
  const uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((pairs - tens * 10) << 8);
}

// The four decimal digits of n < 10^4 as eight_digits() splits them, in a 32-bit word.
uint32_t four_digits(uint32_t n) {
  const uint32_t hundreds = (n * 5243) >> 19;
  const uint32_t pairs = hundreds | ((n - hundreds * 100) << 16);
  const uint32_t tens = ((pairs * 103) >> 10) & 0x000F000Fu;
  return tens | ((pairs - tens * 10) << 8);
}

// Stores the four characters of `digits` at p (the first at p).
void store_four(char* p, uint32_t digits) {
  if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap32(digits);
  std::memcpy(p, &digits, 4);
}

constexpr uint64_t kAsciiZeros = 0x3030303030303030ull;

// Stores the eight characters of `digits` at p (little-endian: the first at p).
void store_eight(char* p, uint64_t digits) {
  if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
  std::memcpy(p, &digits, 8);
}

// Writes the `count` (1 to 16) low digits of n < 10^count at p, leading zeros included,
// storing up to 8 bytes past their end; returns the end. The digit counts are known (the
// precision after the point, decimal_digits before it), so that no loop runs over digits.
char* put_counted_digits(char* p, uint64_t n, int count) {
  if (count <= 4) {
    store_four(p, (four_digits(static_cast<uint32_t>(n)) | 0x30303030u) >> (8 * (4 - count)));
    return p + count;
  }
  if (count <= 8) {
    store_eight(p, (eight_digits(static_cast<uint32_t>(n)) | kAsciiZeros) >> (8 * (8 - count)));
    return p + count;
  }
  const int high_count = count - 8;
  store_eight(p, (eight_digits(static_cast<uint32_t>(n / 100000000)) | kAsciiZeros) >>
                     (8 * (8 - high_count)));
  store_eight(p + high_count, eight_digits(static_cast<uint32_t>(n % 100000000)) | kAsciiZeros);
  return p + count;
}

// The room a quick field may use past its text: the stores of eight digits and of the padding
// are whole words, the bytes past the text overwritten by what follows.
constexpr int kPaddingStore = 32;
constexpr int kQuickFieldSlack = kPaddingStore + 8;
constexpr int kQuickFractionDigits = 16;

// Writes one field as "%<width>.<precision>f" at p, which has room for the longer of the width
// and kQuickFixedLength and kQuickFieldSlack more, when the quick path takes its value; returns
// the end, or nullptr. Without branches on the sign, the padding and the digit counts, which
// vary from line to line: the padding and the digits are stored as whole words and the end
// moved by their counts.
char* put_fixed_field_quickly(char* p, const FixedField& field) {
  FixedDigits d;
  if (field.precision > kQuickFractionDigits ||
      !fixed_quickly(std::fabs(field.value), field.precision, d))
    return nullptr;
  static_assert(kQuickScaledLimit < 1e16, "the digits before the point are at most 16");
  const int negative = std::signbit(field.value) ? 1 : 0;
  const int whole_digits = decimal_digits(d.whole);
  const int length = negative + whole_digits + (field.precision > 0 ? 1 + field.precision : 0);
  const int fill = field.width > length ? field.width - length : 0;
  if (field.width <= kPaddingStore) {
    std::memset(p, ' ', kPaddingStore);
  } else {
    std::memset(p, ' ', static_cast<size_t>(fill));
  }
  p += fill;
  *p = '-';
  p += negative;
  p = put_counted_digits(p, d.whole, whole_digits);
  if (field.precision == 0) return p;
  *p++ = '.';
  return put_counted_digits(p, d.fraction, field.precision);
}

// A separator or end of up to 8 characters, held in a word so that it is stored with one move.
struct ShortText {
  char bytes[8] = {};
  size_t size = 0;
  bool fits = false;
  explicit ShortText(std::string_view s) : size(s.size()), fits(s.size() <= 8) {
    if (fits && size > 0) std::memcpy(bytes, s.data(), size);
  }
};

// Writes `text` at p, storing up to 8 bytes when it is short; returns the end.
char* put_short(char* p, const ShortText& held, std::string_view text) {
  if (held.fits) {
    std::memcpy(p, held.bytes, 8);
  } else {
    std::memcpy(p, text.data(), text.size());
  }
  return p + text.size();
}

// The line in `text`, or 0 when it does not fit: each field by the quick path, or by the
// general formatter where the quick path does not take its value.
size_t put_fixed_line(char* text, size_t size, std::span<const FixedField> fields,
                      std::string_view separator, std::string_view end) {
  char* p = text;
  char* const limit = text + size;
  const ShortText held_separator(separator);
  Directive s = kPlainDirective;
  s.conversion = 'f';
  for (size_t i = 0; i < fields.size(); ++i) {
    const FixedField& field = fields[i];
    const size_t widest =
        static_cast<size_t>(std::max(field.width, kQuickFixedLength) + kQuickFieldSlack);
    if (static_cast<size_t>(limit - p) <= std::max<size_t>(separator.size(), 8) + widest)
      return 0;
    if (i > 0) p = put_short(p, held_separator, separator);
    if (char* after = put_fixed_field_quickly(p, field)) {
      p = after;
      continue;
    }
    s.width = field.width;
    s.precision = field.precision;
    Out o(p, static_cast<size_t>(limit - p));
    put_floating(o, s, field.value);
    size_t n = o.finish();
    if (n >= static_cast<size_t>(limit - p)) return 0;
    p += n;
  }
  if (static_cast<size_t>(limit - p) <= std::max<size_t>(end.size(), 8)) return 0;
  p = put_short(p, ShortText(end), end);
  return static_cast<size_t>(p - text);
}

}  // namespace

size_t format_fixed_fields(char* out, size_t size, std::span<const FixedField> fields,
                           std::string_view separator, std::string_view end) {
  if (size_t n = put_fixed_line(out, size, fields, separator, end); n > 0) {
    out[n] = 0;  // put_fixed_line leaves room past the line
    return n;
  }
  // A buffer too small for the quick path's stores, or a line of huge values: formatted by the
  // general path, which cuts as snprintf does.
  Out o(out, size);
  return put_fixed_fields(o, fields, separator, end);
}

int write_fixed_fields(std::FILE* f, std::span<const FixedField> fields,
                       std::string_view separator, std::string_view end) {
  char text[512];
  size_t n = format_fixed_fields(text, sizeof text, fields, separator, end);
  if (n < sizeof text) return std::fwrite(text, 1, n, f) == n ? static_cast<int>(n) : -1;
  // A line of huge values, over the buffer: formatted whole at its length.
  if (n > static_cast<size_t>(INT32_MAX)) return -1;
  std::string longer(n + 1, '\0');
  format_fixed_fields(longer.data(), longer.size(), fields, separator, end);
  return std::fwrite(longer.data(), 1, n, f) == n ? static_cast<int>(n) : -1;
}
