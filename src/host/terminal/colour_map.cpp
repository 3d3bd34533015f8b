#include "host/terminal/colour_map.h"

#include <array>
#include <cstddef>

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to the
// terminal's basic colour order.
constexpr std::array<int, 8> kPcToTerminal{0, 4, 2, 6, 1, 5, 3, 7};

// Rough brightness of each PC colour, for the monochrome choice.
constexpr std::array<int, 16> kBrightness{0, 1, 3, 4, 2, 2, 4, 6, 3, 4, 7, 8, 5, 5, 9, 10};

constexpr int kBlack = 0;
constexpr int kWhite = 7;

bool light_basic(int terminal_colour) {
  // white, yellow (brown), cyan and green carry black text best
  return terminal_colour == 7 || terminal_colour == 3 || terminal_colour == 6 ||
         terminal_colour == 2;
}

}  // namespace

TerminalColour map_pc_colour(int fg, int bg, int colours) {
  fg &= 0x0F;
  bg &= 0x0F;
  TerminalColour t;
  const int fg_basic = kPcToTerminal[static_cast<std::size_t>(fg & 7)];
  const int bg_basic = kPcToTerminal[static_cast<std::size_t>(bg & 7)];
  if (colours >= 16) {
    t.fg = fg_basic + ((fg & 8) ? 8 : 0);
    t.bg = bg_basic + ((bg & 8) ? 8 : 0);
    return t;
  }
  if (colours >= 8) {
    t.fg = fg_basic;
    t.bg = bg_basic;
    t.bold = (fg & 8) != 0;
    if (fg_basic == bg_basic && fg != bg) {
      t.fg = light_basic(bg_basic) ? kBlack : kWhite;
      t.bold = false;
    }
    return t;
  }
  t.fg = kWhite;
  t.bg = kBlack;
  t.reverse = kBrightness[static_cast<std::size_t>(bg)] > kBrightness[static_cast<std::size_t>(fg)];
  t.bold = !t.reverse && (fg & 8) != 0;
  return t;
}
