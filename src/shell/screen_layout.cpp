/*
 * Paints the fixed text of the data screen from one table, in which each label has its place and a
 * test that decides whether it is shown. The tests read the shell state at paint time, so a new
 * protocol or option takes effect at the next paint. repaint_screen clears and rebuilds
 * everything, while repaint_as_asked can repaint just a part. Painting labels erases nothing by
 * itself, so a label that no longer applies stays until it is overwritten or cleared.
 */
#include "shell/screen_layout.h"

#include <array>
#include <string>

#include "console/screen_output.h"
#include "console/status_fields.h"
#include "counters/counter_table.h"
#include "shell/menu_pages.h"
#include "vestor.h"

namespace {

using LabelTest = bool (*)(const Vestor&);

ProtocolMode protocol(const Vestor& v) { return v.shell.protocol; }

// Gives unconditional labels a test as well, so paint_labels can call the pointer without a null
// check.
bool always(const Vestor&) { return true; }
bool talvex_binary(const Vestor& v) { return protocol(v) == TalvexBinary; }
bool korvane_binary(const Vestor& v) { return protocol(v) == KorvaneBinary; }
// Covers TALVEX binary and both NMEA protocols, which share the cells that KORVANE binary labels
// differently: row 5, column 2 reads "VALID" instead of "ENAB ".
bool not_korvane_binary(const Vestor& v) { return protocol(v) != KorvaneBinary; }
bool binary(const Vestor& v) { return is_binary_protocol(protocol(v)); }
bool nmea(const Vestor& v) { return is_nmea_protocol(protocol(v)); }
bool korvane(const Vestor& v) { return is_korvane_protocol(protocol(v)); }
bool talvex(const Vestor& v) { return is_talvex_protocol(protocol(v)); }
bool page_1102(const Vestor& v) { return v.shell.page_1102_enabled; }
bool talvex_1102(const Vestor& v) { return talvex(v) && page_1102(v); }
bool range_header(const Vestor& v) { return v.shell.korvane_range_header; }
// With range_header and korvane_no_range_header this picks the heading at row 27, column 2: the
// flag wins whatever the family, and only without it does the family decide.
bool talvex_no_range_header(const Vestor& v) { return !range_header(v) && talvex(v); }
bool korvane_no_range_header(const Vestor& v) { return !range_header(v) && korvane(v); }

// Labels that share a cell need tests that exclude each other, or the later row overwrites the
// earlier. Trailing spaces matter too: "FOM  " and "FIX  " are as wide as "INVAL", so none leaves
// a tail of another.
struct Label {
  int row;
  int col;
  const char* text;
  LabelTest shown;
};

// Every label of the data screen, with the protocols (or options) it is shown in.
constexpr std::array kLabels = std::to_array<Label>({
    {1, 2, "STAT ", always},
    {2, 2, "INVAL", talvex_binary},
    {2, 2, "FOM  ", korvane_binary},
    {2, 2, "FIX  ", nmea},
    {3, 2, "TYPE ", binary},
    {3, 2, "QUAL ", nmea},
    {5, 2, "ENAB ", korvane_binary},
    {5, 2, "VALID", not_korvane_binary},
    {6, 2, "PMGMT", korvane_binary},
    {6, 2, "ENAB ", not_korvane_binary},
    {7, 2, "RATE ", korvane_binary},
    {7, 2, "PLAT ", not_korvane_binary},
    {8, 2, "ATO   ", korvane_binary},
    {9, 2, "LPTO  ", korvane_binary},
    {9, 2, "COLDTO", not_korvane_binary},
    {10, 2, "DGPSTO", always},
    {11, 2, "CORR  ", korvane_binary},
    {11, 2, "MEHPE", not_korvane_binary},
    {12, 2, "MEVPE", not_korvane_binary},
    {1, 14, "SATS", always},
    {2, 14, "NVIS", always},
    {3, 14, "MASK", always},
    {4, 14, "GDOP", always},
    {5, 14, "PDOP", always},
    {6, 14, "HDOP", always},
    {7, 14, "VDOP", always},
    {8, 14, "TDOP", always},
    {10, 14, "GSEP", always},
    {11, 14, "DATUM", always},
    {12, 14, "POLAR", always},
    {1, 27, "DATE", always},
    {2, 27, "UTC  ", always},
    {3, 27, "GPSSEC", always},
    {4, 27, "GPSNSEC", always},
    {5, 27, "WEEK", always},
    {5, 37, "DAY", always},
    {6, 27, "SETTIME", always},
    {7, 27, "SEQ", always},
    {7, 37, "M", always},
    {10, 27, "PORT1", always},
    {11, 27, "PORT2", always},
    {12, 27, "WCNT ", always},
    {14, 2, "LAT", always},
    {15, 2, "LON", always},
    {16, 2, "ALT", always},
    {18, 2, "POSX", always},
    {19, 2, "POSY", always},
    {20, 2, "POSZ", always},
    {14, 20, "SOG", always},
    {15, 20, "COG", always},
    {16, 20, "MAG", always},
    {14, 32, "SPD", always},
    {15, 32, "CLM", always},
    {16, 32, "WDT", always},
    {18, 20, "VELE", korvane},
    {19, 20, "VELN", korvane},
    {20, 20, "VELU", korvane},
    {18, 20, "VELX", talvex},
    {19, 20, "VELY", talvex},
    {20, 20, "VELZ", talvex},
    {18, 32, "DRFL", talvex_binary},
    {19, 32, "DRHR", talvex_binary},
    {20, 32, "DRST", talvex_binary},
    {18, 46, "DRS", talvex_binary},
    {19, 46, "DRT", talvex_binary},
    {1, 46, "SV   EL    AZI", always},
    {14, 46, "XSV", always},
    {20, 62, "MESSAGE", always},
    {22, 62, "STNID", korvane},
    {23, 62, "SEQ", korvane},
    {23, 69, "ZCOUNT", korvane},
    {24, 62, "COM", korvane},
    {22, 73, "AGE", korvane},
    {24, 74, "HLTH", korvane},
    {25, 62, "STATUS", korvane},
    {22, 62, "STNID", talvex},
    {22, 73, "HLTH", talvex},
    {23, 62, "AGE", talvex},
    {24, 62, "STATUS", talvex},
    {22, 2, "EHPE", always},
    {23, 2, "EVPE", always},
    {24, 2, "ETE", always},
    {25, 2, "EHVE", always},
    {22, 18, "CBE", always},
    {23, 18, "CBSIG", always},
    {24, 18, "CDE", always},
    {25, 18, "CDSIG", always},
    {22, 34, "CB", page_1102},
    {23, 34, "CD", page_1102},
    {24, 34, "TMP", page_1102},
    {25, 34, "COUNT", page_1102},
    {27, 2, "CH  SV TRK PD CN", range_header},
    {27, 2, "CH  SV  UVEC  CN", talvex_no_range_header},
    {27, 2, "CH  SV  TRK   CN", korvane_no_range_header},
    {27, 20, "CODE ERPFLBC", korvane},
    {27, 20, "CARRIERPHASE", talvex_1102},
    {27, 34, "PSEUDO RANGE  RANGRATE", page_1102},
    {27, 58, "CSW1  CSW2", page_1102},
    {27, 70, "SV ECULRTI", talvex},
    {27, 70, "ECULROTSI", korvane},
});

}  // namespace

// Leaves the data colour set on return, so values written next don't come out in the label colour.
void paint_labels(Vestor& v) {
  v.host.screen.set_text_color(v.config.colours.main_text);
  for (const Label& l : kLabels)
    if (l.shown(v)) put_text_at(v, l.text, l.row, l.col);
  v.host.screen.set_text_color(v.config.colours.main_data);
}

void repaint_screen(Vestor& v) {
  // Must come before the clear, which fills the screen with the background then in force.
  restore_main_colours(v);
  v.host.screen.clear();
  // Returns before the flag below is reset, so korvane_range_header keeps its value through a
  // repaint in the raw byte view.
  if (v.shell.raw_byte_view) return;
  // Reset before the labels are painted, because the row 27 heading depends on it; a full repaint
  // therefore shows the family's plain heading.
  v.shell.korvane_range_header = false;
  paint_labels(v);
  show_version(v);
  if (v.shell.menu_shown)
    show_menu_page(v, v.shell.menu_page);
  else
    show_counter_table(v);
}

// Only the Screen case clears first and respects the raw byte view; the other two paint over what
// is there. MenuAndLabels shows the menu page without looking at menu_shown.
void repaint_as_asked(Vestor& v, Repaint what) {
  switch (what) {
    // Going through repaint_screen here would reset korvane_range_header and lose the heading this
    // request is meant to bring up.
    case Repaint::Labels:
      paint_labels(v);
      return;
    case Repaint::MenuAndLabels:
      show_menu_page(v, v.shell.menu_page);
      paint_labels(v);
      return;
    case Repaint::Screen:
      repaint_screen(v);
      return;
  }
}

// Column 70 leaves one blank after the "MESSAGE" label, which fills columns 62 to 68 of the same
// row.
void show_version(Vestor& v) { put_text_at(v, kVersionText, 20, 70); }

// The 19 blanks are built once and reused; from column 61 they end at 61 + 19 - 1 = 79. Stopping
// at row 18 keeps the "MESSAGE" label and the version on row 20.
void clear_menu_area(Vestor& v) {
  static const std::string blanks(19, ' ');
  for (int row = 1; row <= 18; ++row) put_text_at(v, blanks, row, 61);
}
