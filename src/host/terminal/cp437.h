// The PC character set of the screen model and the characters a terminal shows for it.
#pragma once

#include <cstdint>
#include <optional>

// The Unicode character that shows the CP437 byte on the PC screen. Byte 0 and 0xFF, blank
// on the PC, show as a space; 0x01-0x1F and 0x7F are the PC's graphic symbols.
char32_t cp437_to_unicode(uint8_t byte);

// The byte whose glyph is this Unicode character (for characters typed on a UTF-8 terminal);
// none when the PC character set has no such glyph.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);

// A plain ASCII stand-in for the byte, for terminals that cannot show Unicode: printable ASCII
// as it is, lines and corners as "|", "-" and "+", shades and blocks as "#", the degree sign
// as "*", and "?" for any other symbol or letter.
char cp437_ascii_fallback(uint8_t byte);
