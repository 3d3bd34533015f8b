/*
 * Paints the menu area from constant tables: a page of twelve function-key lines with the command
 * bar below it, or the playback bar by itself. The texts carry their own padding, so a new page
 * covers the old one without clearing first. The selected protocol decides which descriptions
 * appear, and a page is not painted while a playback runs. Both painting functions set the menu
 * colours as they go and put the main colours back at the end.
 */
#include "shell/menu_pages.h"

#include <array>

#include "console/screen_output.h"
#include "console/status_fields.h"
#include "vestor.h"

namespace {

constexpr int kMenuCol = 61;

constexpr uint16_t kBinary = KorvaneBinary | TalvexBinary;
// Thirteen characters, the same width as the descriptions it stands in for, so the line keeps its
// length.
constexpr const char* kReserved = "RESERVED     ";

// Key and description together fill 19 characters, columns 61 to 79: 5 + 14 for F1, 6 + 13 for
// sF1. A shorter pair would leave part of the previous page showing. A line with a protocol mask
// needs `other` as well, because that pointer is written in the protocols outside the mask.
constexpr std::array<MenuPage, 4> kPages{{
    {" GPS INPUT OPTIONS ",
     {{{" F1  ", "TIME INIT     "},
       {" F2  ", "POS & VEL INIT"},
       {" F3  ", "ALTITUDE INPUT"},
       {" F4  ", "DATUM DEFINE  "},
       {" F5  ", "TIMEMARK INIT "},
       {" F6  ", "RESERVED      "},
       {" F7  ", "DR INIT       "},
       {" F8  ", "BUILT-IN-TEST "},
       {" F9  ", "RESERVED      "},
       {" F10 ", "RESERVED      "},
       {" F11 ", "RESET RECEIVER"},
       {" F12 ", "RESET COUNTERS"}}}},
    {" GPS I/O OPTIONS   ",
     {{{" sF1  ", "GPS I/O PORTS"},
       {" sF2  ", "GPS MSG TYPE "},
       {" sF3  ", "MSG LOG CTRL "},
       {" sF4  ", "MSG QUERY    "},
       {" sF5  ", "NMEA GEN MSG "},
       {" sF6  ", "NMEA TYP MSGS"},
       {" sF7  ", "RESERVED     "},
       {" sF8  ", "STORE ALMANAC", kBinary, kReserved},
       {" sF9  ", "REQ PRANGES  ", KorvaneBinary, kReserved},
       {" sF10 ", "REQ EPHEMERIS", KorvaneBinary, kReserved},
       {" sF11 ", "REQ IONO&UTC ", KorvaneBinary, kReserved},
       {" sF12 ", "LOAD ALMANAC ", kBinary, kReserved}}}},
    {" SOLUTION CONTROL  ",
     {{{" cF1  ", "NAV VALIDITY "},
       {" cF2  ", "PLATFORM TYPE"},
       {" cF3  ", "NAV CONFIG   "},
       {" cF4  ", "RESERVED     "},
       {" cF5  ", "COLD START   "},
       {" cF6  ", "DATUM SELECT "},
       {" cF7  ", "RESERVED     "},
       {" cF8  ", "ANT ELEV MASK"},
       {" cF9  ", "SV SELECTION "},
       {" cF10 ", "DGPS CONTROL "},
       {" cF11 ", "POWER MGMNT  ", kBinary, kReserved},
       {"      ", "             "}}}},
    {" VESTOR CFG OPTIONS",
     {{{" aF1  ", "LAB I/O PORTS"},
       {" aF2  ", "LAB MSG TYPE "},
       {" aF3  ", "REFERENCE POS"},
       {" aF4  ", "MAIN BACK CLR"},
       {" aF5  ", "MAIN TEXT CLR"},
       {" aF6  ", "MAIN DATA CLR"},
       {" aF7  ", "MENU BACK CLR"},
       {" aF8  ", "MENU KEY  CLR"},
       {" aF9  ", "MENU DESC CLR"},
       {"      ", "             "},
       {"      ", "             "},
       {"                   ", ""}}}},
}};

// Rows 15-18: two (key name, word) pairs each.
using BarRow = std::array<const char*, 4>;
// The four pieces of a row add up to 3 + 7 + 2 + 7 = 19 characters, the width of the page lines
// above.
constexpr std::array<BarRow, 4> kCommandBar{{
    {" M ", "MENU   ", "N ", "NOMENU "},
    {" R ", "REPLAY ", "P ", "PAUSE  "},
    {" F ", "FILTER ", "D ", "DELTA  "},
    {" Q ", "QUIT   ", "C ", "CLEAR  "},
}};
constexpr std::array<BarRow, 4> kPlaybackBar{{
    {" +-", "SPEED  ", "<>", "STEP   "},
    {" X ", "XTRACT ", "F ", "FILTER "},
    {" D ", "DELTA  ", "P ", "PAUSE  "},
    {" Q ", "QUIT   ", "C ", "CLEAR  "},
}};

void key_text(Vestor& v, const char* text) {
  v.host.screen.set_text_color(v.config.colours.menu_key);
  write_text(v, text);
}

void description_text(Vestor& v, const char* text) {
  v.host.screen.set_text_color(v.config.colours.menu_description);
  write_text(v, text);
}

// The background is set once for the whole bar, since key_text and description_text change just
// the text colour.
void paint_bar(Vestor& v, const std::array<BarRow, 4>& bar) {
  v.host.screen.set_background(v.config.colours.menu_background);
  for (size_t i = 0; i < bar.size(); ++i) {
    v.host.screen.set_position(15 + static_cast<int>(i), kMenuCol);
    key_text(v, bar[i][0]);
    description_text(v, bar[i][1]);
    key_text(v, bar[i][2]);
    description_text(v, bar[i][3]);
  }
}

}  // namespace

std::span<const MenuPage> menu_pages() { return kPages; }

void show_menu_page(Vestor& v, int page) {
  // Leaves before menu_shown is touched, so a call during playback changes nothing.
  if (v.shell.playback) return;
  v.shell.menu_shown = true;
  // The fallback is stored but a valid number is not: 5 paints page 1 and sets menu_page to 1,
  // while 3 is painted with menu_page left as the caller has it.
  if (page < 1 || page > 4) {
    page = 1;
    v.shell.menu_page = 1;
  }
  const MenuPage& p = kPages[static_cast<size_t>(page - 1)];
  const uint16_t selected = static_cast<uint16_t>(v.shell.protocol);
  v.host.screen.set_background(v.config.colours.menu_background);
  v.host.screen.set_position(1, kMenuCol);
  key_text(v, p.title);
  for (size_t i = 0; i < p.entries.size(); ++i) {
    const MenuEntry& e = p.entries[i];
    v.host.screen.set_position(2 + static_cast<int>(i), kMenuCol);
    key_text(v, e.key);
    // The selected protocol is tested as a bit of the mask: sF9 has KorvaneBinary alone, so under
    // TalvexBinary the AND gives 0 and the reserved text is written.
    bool offered = e.protocols == 0 || (e.protocols & selected) != 0;
    description_text(v, offered ? e.text : e.other);
  }
  // Row 14 separates the entries in rows 2-13 from the bar in rows 15-18, and has to be blanked
  // over its full width like the others.
  v.host.screen.set_position(14, kMenuCol);
  key_text(v, "                   ");
  paint_bar(v, kCommandBar);
  restore_main_colours(v);
}

void show_playback_bar(Vestor& v) {
  paint_bar(v, kPlaybackBar);
  restore_main_colours(v);
}
