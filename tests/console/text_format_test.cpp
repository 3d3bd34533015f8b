// The fast formatter against the C library's snprintf: every format the pages and files use
// (and a few more), over two million random values and the edge values the pages can be given.
#include "console/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kFloatFormats[] = {
    "%9.2G",  "%6.2f",  "%10.1f", "%12.2f", "%10.0f", "%f",     "%8.2f", "%16.9f",
    "%9.2f",  "%5.1f",  "%5.0f",  "%04.0f", "%02.0f", "%lf",    "%8.3f", "%7.0f",
    "%4.1f",  "%4.0f",  "%3.0f",  "%2.0f",  "%11.6f", "%11.2f", "%10.6f", "%10.2f",
    "%e",     "%.3E",   "%g",     "%.0g",   "%-10.3f|", "%+.2f", "% .1e", "%012.4f",
    "%.0f",   "%.17g",  "%-+9.2G|", "%F",   "%020.3e", "%.0e",  "  %8.3f", "%.12f",
    "%.17f",  "%20.15f",
};

const char* const kIntFormats[] = {"%2d", "%05d", "%4d", "%1d", "%02d", "%3d", "%d", "%5d",
                                   "%04d", "%-6d|", "%+d", "% d", "%x", "%X", "%08x"};
const char* const kLongFormats[] = {"%ld", "%09ld", "%8lu", "%3lu%%", "%11lu", "%lx", "%lX"};

std::string with_libc(const char* format, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}
std::string with_fast(const char* format, double v) {
  char buf[512];
  format_text(buf, sizeof buf, format, v);
  return buf;
}

// Values the pages are given: scaled integers of the receiver's words, values near rounding
// halves, exact binary halves, whole bit patterns (NaN, infinities, subnormals), and the edges.
double random_value(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 6);
  switch (kind(rng)) {
    case 0: {
      uint64_t bits = rng();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    case 1:
      return static_cast<double>(static_cast<int32_t>(rng())) *
             std::pow(10.0, std::uniform_int_distribution<int>(-9, 2)(rng));
    case 2: {  // near a half of the last digit shown
      double base = static_cast<double>(static_cast<int32_t>(rng() >> 40));
      int digits = std::uniform_int_distribution<int>(0, 9)(rng);
      return (base + 0.5) * std::pow(10.0, -digits);
    }
    case 3:  // exact binary ties: k / 2^n
      return std::ldexp(static_cast<double>(static_cast<int32_t>(rng() >> 44)),
                        -std::uniform_int_distribution<int>(0, 12)(rng));
    case 4:
      return std::uniform_real_distribution<double>(-1.0, 1.0)(rng) *
             std::pow(10.0, std::uniform_int_distribution<int>(-320, 308)(rng));
    case 5:
      return static_cast<float>(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
    default:  // about the largest scaled value the quick fixed path takes, 2^50
      return std::ldexp(std::uniform_real_distribution<double>(0.5, 2.0)(rng), 50) /
             std::pow(10.0, std::uniform_int_distribution<int>(0, 17)(rng));
  }
}

}  // namespace

TEST(TextFormat, FloatingFieldsMatchSnprintf) {
  const double edges[] = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.375, 0.005, 0.015, 0.045,
                          9.995, 99.95, 999999.5, 1e15, 1e16, 1e17, 1e22, 1e300, -1e308,
                          std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(), 1e-5, 9.9999e-5, 1e-4,
                          0.0001, 123456.0, 1234567.0, 99999.5,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::quiet_NaN()};
  for (const char* f : kFloatFormats)
    for (double d : edges) ASSERT_EQ(with_fast(f, d), with_libc(f, d)) << f << " " << d;

  std::mt19937_64 rng(19);
  const size_t formats = std::size(kFloatFormats);
  for (int i = 0; i < 2000000; ++i) {
    double d = random_value(rng);
    const char* f = kFloatFormats[static_cast<size_t>(i) % formats];
    ASSERT_EQ(with_fast(f, d), with_libc(f, d)) << f << " " << std::hexfloat << d;
  }
}

// Every precision of the fixed form, at the values where its rounding is hardest: a few steps
// either side of each half of the last digit, of each power of ten, and of the largest scaled
// value the quick path takes, and the values that are not numbers.
TEST(TextFormat, FixedFormsAtRoundingEdgesMatchSnprintf) {
  std::vector<double> values{0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::quiet_NaN()};
  auto with_neighbours = [&values](double v) {
    double below = v, above = v;
    for (int step = 0; step < 3; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, HUGE_VAL);
      values.insert(values.end(), {below, above, -below, -above});
    }
    values.insert(values.end(), {v, -v});
  };
  for (int k = -18; k <= 22; ++k) with_neighbours(std::pow(10.0, k));
  for (int precision = 0; precision <= 18; ++precision) {
    const double scale = std::pow(10.0, precision);
    for (double m : {0.0, 1.0, 2.0, 9.0, 99.0, 12345.0, 345600123.0, 0x1p49, 0x1p50})
      with_neighbours((m + 0.5) / scale);
    with_neighbours(0x1p50 / scale);
    with_neighbours(0x1p53 / scale);
  }
  for (int precision = 0; precision <= 18; ++precision)
    for (const char* shape : {"%%.%df", "%%-+25.%df|", "%%016.%dF"}) {
      char format[32];
      std::snprintf(format, sizeof format, shape, precision);
      for (double d : values)
        ASSERT_EQ(with_fast(format, d), with_libc(format, d)) << format << " " << std::hexfloat << d;
    }
}

TEST(TextFormat, IntegersStringsAndCutsMatchSnprintf) {
  std::mt19937_64 rng(7);
  std::vector<int> ints{0, 1, -1, 9, 10, 99, 100, -99999, 65535, INT32_MIN, INT32_MAX};
  for (int n = 1; n <= 100000000; n *= 10) ints.insert(ints.end(), {n - 1, n, -n, 1 - n});
  for (int bits = 1; bits < 31; ++bits) ints.insert(ints.end(), {1 << bits, (1 << bits) - 1});
  for (int i = 0; i < 20000; ++i) ints.push_back(static_cast<int>(rng()));
  char a[128], b[128];
  for (const char* f : kIntFormats)
    for (int n : ints) {
      std::snprintf(a, sizeof a, f, n);
      format_text(b, sizeof b, f, n);
      ASSERT_STREQ(b, a) << f << " " << n;
    }
  std::vector<long> longs{0, -1, LONG_MIN, LONG_MAX, 4294967295L};
  for (long n = 1; n <= LONG_MAX / 10; n *= 10) longs.insert(longs.end(), {n - 1, n, -n, n * 10 - 1});
  for (int i = 0; i < 20000; ++i) longs.push_back(static_cast<long>(rng()));
  for (const char* f : kLongFormats)
    for (long n : longs) {
      std::snprintf(a, sizeof a, f, n);
      format_text(b, sizeof b, f, n);
      ASSERT_STREQ(b, a) << f << " " << n;
    }
  std::snprintf(a, sizeof a, "%02hX|%c|%4s|%-5s|%.2s|%s", static_cast<unsigned short>(0xAB), 'Q',
                "ab", "cd", "xyz", "");
  format_text(b, sizeof b, "%02hX|%c|%4s|%-5s|%.2s|%s", static_cast<unsigned short>(0xAB), 'Q',
              "ab", "cd", "xyz", "");
  EXPECT_STREQ(b, a);

  // A text longer than the buffer is cut like snprintf's, and the whole length is returned.
  char small[8];
  int n = format_text(small, sizeof small, "%12.3f", 3.14159);
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(small, "       ");
  // A format the formatter does not take is handed to the C library.
  std::snprintf(a, sizeof a, "%#x %.3d %o", 255u, 7, 8u);
  format_text(b, sizeof b, "%#x %.3d %o", 255u, 7, 8u);
  EXPECT_STREQ(b, a);
}

// Many lines of random values through one stream each: the quick fields, the fields it hands
// to the general formatter (not numbers, huge, near a half) and lines that mix them. Each line
// has fields of random shapes (every precision the quick path takes and one past it, widths
// about the padding it stores whole) and one of the separators and ends, short and long.
TEST(TextFormat, RandomFixedFieldLinesMatchFprintf) {
  char* a = nullptr;
  size_t a_size = 0;
  char* b = nullptr;
  size_t b_size = 0;
  std::FILE* fa = open_memstream(&a, &a_size);
  std::FILE* fb = open_memstream(&b, &b_size);
  ASSERT_NE(fa, nullptr);
  ASSERT_NE(fb, nullptr);
  const int widths[] = {0, 1, 3, 9, 10, 16, 31, 32, 33, 45};
  const char* const separators[] = {" \t", "", "|", "--------", "<separator>"};
  const char* const ends[] = {"\n", "", "\r\n", "........\n"};
  std::mt19937_64 rng(1002);
  std::uniform_int_distribution<int> precision_of(0, 17);
  for (int line = 0; line < 200000; ++line) {
    double r[4];
    FixedField fields[4];
    const char* separator = separators[rng() % std::size(separators)];
    const char* end = ends[rng() % std::size(ends)];
    std::string format;
    for (int i = 0; i < 4; ++i) {
      r[i] = random_value(rng);
      fields[i] = {r[i], widths[rng() % std::size(widths)], precision_of(rng)};
      if (i > 0) format += separator;
      format += "%" + std::to_string(fields[i].width) + "." + std::to_string(fields[i].precision) + "f";
    }
    format += end;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::fprintf(fa, format.c_str(), r[0], r[1], r[2], r[3]);
#pragma GCC diagnostic pop
    ASSERT_GE(write_fixed_fields(fb, fields, separator, end), 0);
    // The streams show what they hold after a flush: each line is compared as it is written.
    const size_t a_before = a_size, b_before = b_size;
    std::fflush(fa);
    std::fflush(fb);
    ASSERT_EQ(std::string(b + b_before, b_size - b_before), std::string(a + a_before, a_size - a_before))
        << format << " " << std::hexfloat << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
  }
  std::fclose(fa);
  std::fclose(fb);
  std::free(a);
  std::free(b);
}

// The extraction lines written from fields: the same bytes fprintf writes for the LLA format,
// for ordinary positions, the edge values, and a line of huge values longer than the buffer.
TEST(TextFormat, FixedFieldLinesMatchFprintf) {
  const double inf = std::numeric_limits<double>::infinity();
  const double rows[][7] = {
      {345600.123456789, -122.123456, 37.5, 12.345, -0.005, 1234567.125, -0.0},
      {0.0, std::numeric_limits<double>::quiet_NaN(), -inf, inf, 0.125, 2.5, 99.995},
      {1e300, -1e300, std::numeric_limits<double>::max(), 1e22, 1e17, -9.2e18, 1e308},
      // About the word boundaries of the digits: 8 and 9 digits before the point, 10^8 at once.
      {99999999.5, 100000000.0, 123456789.125, 99999999.995, -1e8, 1e15, -1e-300}};
  for (const auto& r : rows) {
    char* a = nullptr;
    size_t a_size = 0;
    std::FILE* fa = open_memstream(&a, &a_size);
    ASSERT_NE(fa, nullptr);
    std::fprintf(fa, "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n", r[0], r[1],
                 r[2], r[3], r[4], r[5], r[6]);
    std::fclose(fa);
    char* b = nullptr;
    size_t b_size = 0;
    std::FILE* fb = open_memstream(&b, &b_size);
    ASSERT_NE(fb, nullptr);
    const FixedField fields[] = {{r[0], 16, 9}, {r[1], 10, 6}, {r[2], 11, 6}, {r[3], 9, 2},
                                 {r[4], 10, 2}, {r[5], 11, 2}, {r[6], 9, 2}};
    int n = write_fixed_fields(fb, fields, " \t", "\n");
    std::fclose(fb);
    EXPECT_EQ(std::string(b, b_size), std::string(a, a_size));
    EXPECT_EQ(n, static_cast<int>(a_size));
    std::free(a);
    std::free(b);
  }
  // Fields wider than the line buffer, of a quick value and of one it does not take.
  char expected[1400];
  int expected_size = std::snprintf(expected, sizeof expected, "%600.2f|%700.20f\n", 1.25, -0.1);
  char* b = nullptr;
  size_t b_size = 0;
  std::FILE* fb = open_memstream(&b, &b_size);
  ASSERT_NE(fb, nullptr);
  const FixedField wide[] = {{1.25, 600, 2}, {-0.1, 700, 20}};
  EXPECT_EQ(write_fixed_fields(fb, wide, "|", "\n"), expected_size);
  std::fclose(fb);
  EXPECT_EQ(std::string(b, b_size), std::string(expected));
  std::free(b);
}

// A screen field is as wide as its format says: a value too large for it fills the field with
// '*'; a format with a conversion of no width of its own (or a text) is written as it comes.
TEST(TextFormat, ScreenFieldsKeepTheirWidth) {
  char text[160];
  struct Case {
    const char* format;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"%6.2f", 12.5, " 12.50"},
      {"%6.2f", 1e30, "******"},
      {"%6.2f", -999.99, "******"},  // "-999.99" takes 7 columns
      {"    %8.1f", 1e308, "************"},
      {" %5.1f\xF8", 1e30, "*******"},
      {"%.2f", 1e30, "1000000000000000019884624838656.00"},  // no width: written whole
  };
  for (const Case& c : cases) {
    format_field(text, sizeof text, c.format, c.value);
    EXPECT_EQ(std::string(text), c.shown) << c.format << " " << c.value;
  }
  format_field(text, sizeof text, "%4ld", 12345L);
  EXPECT_EQ(std::string(text), "****");
  format_field(text, sizeof text, "%02ld/%02ld", 12L, 31L);
  EXPECT_EQ(std::string(text), "12/31");
  format_field(text, sizeof text, "%5s", "LONGER TEXT");
  EXPECT_EQ(std::string(text), "LONGER TEXT");
}
