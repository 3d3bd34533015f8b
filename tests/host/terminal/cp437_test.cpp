/*
 * Checks the conversions of PC character bytes to Unicode, back again, and to plain ASCII. Single
 * characters pin down chosen table entries, and loops over the byte range check what has to hold
 * across the whole table.
 */
#include "host/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437, ShowsThePcGlyphs) {
  EXPECT_EQ(cp437_to_unicode(0xF8), U'\u00B0');  // degree sign
  EXPECT_EQ(cp437_to_unicode(0xB3), U'\u2502');
  EXPECT_EQ(cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437_to_unicode(0xDB), U'\u2588');
  EXPECT_EQ(cp437_to_unicode(0x01), U'\u263A');
  EXPECT_EQ(cp437_to_unicode(0x7F), U'\u2302');
  EXPECT_EQ(cp437_to_unicode(0x80), U'\u00C7');
  EXPECT_EQ(cp437_to_unicode(0xE6), U'\u00B5');
  EXPECT_EQ(cp437_to_unicode(0xFE), U'\u25A0');
  EXPECT_EQ(cp437_to_unicode(0x00), U' ');
  EXPECT_EQ(cp437_to_unicode(0xFF), U' ');
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(b)), static_cast<char32_t>(b));
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndTypedGlyphsMapBack) {
  std::set<char32_t> seen;
  // Leaves out 0x00 and 0xFF: both show as a space, as 0x20 does, and would fail the check for
  // distinct glyphs.
  for (int b = 1; b < 0xFF; ++b) {
    auto byte = static_cast<uint8_t>(b);
    char32_t u = cp437_to_unicode(byte);
    // Rules out the three ranges a terminal may act on instead of drawing: below 0x20, 0x7F, and
    // 0x80 to 0x9F.
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << "byte " << b << " shows a control";
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its glyph";
    EXPECT_EQ(cp437_from_unicode(u), byte) << "byte " << b;
  }
  EXPECT_FALSE(cp437_from_unicode(U'\u20AC'));  // the euro sign is not in the PC set
}

TEST(Cp437, AsciiFallbackStaysAscii) {
  // Covers all 256 bytes, including the two blanks skipped above.
  for (int b = 0; b < 256; ++b) {
    char c = cp437_ascii_fallback(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
  }
  EXPECT_EQ(cp437_ascii_fallback('A'), 'A');
  EXPECT_EQ(cp437_ascii_fallback(0xB3), '|');
  EXPECT_EQ(cp437_ascii_fallback(0xCD), '-');
  EXPECT_EQ(cp437_ascii_fallback(0xC9), '+');
  EXPECT_EQ(cp437_ascii_fallback(0xB1), '#');
}
