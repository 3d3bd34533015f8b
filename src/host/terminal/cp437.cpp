#include "host/terminal/cp437.h"

#include <array>

namespace {

// Glyphs of the bytes 0x00-0x1F, then 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow{
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Indexed by byte minus 0x7F, so the first entry belongs to 0x7F and 0x80 is at index 1.
constexpr std::array<char32_t, 129> kHigh{
    U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte < 0x7F) return static_cast<char32_t>(byte);
  // Must precede the table lookup, whose last entry is a no-break space. That entry still serves
  // the search in cp437_from_unicode, where U+00A0 gives 0xFF.
  if (byte == 0xFF) return U' ';
  // For example 0xE1 - 0x7F = 98, the entry U+00DF.
  return kHigh[static_cast<size_t>(byte - 0x7F)];
}

// A space gives 0x20, so the blanks 0x00 and 0xFF do not come back as themselves. Control
// characters such as U+000D are in neither table and give none.
std::optional<uint8_t> cp437_from_unicode(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<uint8_t>(ch);
  // Starts at 1 because entry 0 is a space, which has already been answered above.
  for (int b = 1; b < 0x20; ++b) {
    if (kLow[static_cast<size_t>(b)] == ch) return static_cast<uint8_t>(b);
  }
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<uint8_t>(0x7F + i);
  }
  return std::nullopt;
}

// The single cases must be settled before the ranges: 0xBA, 0xC4 and 0xCD lie inside 0xB4-0xDA and
// would otherwise become "+". So 0xCD gives "-", while 0xC5 falls through to "+".
char cp437_ascii_fallback(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  switch (byte) {
    case 0x00:
    case 0xFF: return ' ';
    case 0xB3:
    case 0xBA: return '|';
    case 0xC4:
    case 0xCD: return '-';
    case 0xF8: return '*';
    case 0x10:
    case 0x1A: return '>';
    case 0x11:
    case 0x1B: return '<';
    case 0x18:
    case 0x1E: return '^';
    case 0x19:
    case 0x1F: return 'v';
    default: break;
  }
  if ((byte >= 0xB0 && byte <= 0xB2) || (byte >= 0xDB && byte <= 0xDF)) return '#';
  if (byte >= 0xB4 && byte <= 0xDA) return '+';
  return '?';
}
