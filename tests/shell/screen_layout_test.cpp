// The data screen labels of each protocol, the menu pages and the colour keys.
#include <gtest/gtest.h>

#include "console/status_fields.h"
#include "rig/rig.h"
#include "shell/screen_layout.h"

namespace {

// The length of `text` also sets how many cells are compared, so trailing blanks in a case are
// part of what it checks.
struct LabelCase {
  const char* option;  // -C argument selecting the protocol
  int row, col;
  std::string text;    // what the screen holds there (blanks: no label)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LabelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.option << " (" << c.row << "," << c.col << ") \"" << c.text << "\"";
}

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, FollowTheProtocol) {
  const LabelCase& c = GetParam();
  Rig rig;
  // No pass of the loop follows: the labels must already be on the screen when start returns.
  rig.start({c.option});
  EXPECT_EQ(rig.text(c.row, c.col, static_cast<int>(c.text.size())), c.text) << rig.dump();
}

// Most cells appear under more than one protocol, to show that the label changes and does not
// merely exist. Cell (2,2), for example, reads INVAL, FOM or FIX, and (8,2) reads ATO for -C1KB
// but six blanks for -C1TB.
INSTANTIATE_TEST_SUITE_P(
    ScreenLayout, Labels,
    ::testing::Values(
        LabelCase{"-C1TB", 2, 2, "INVAL"}, LabelCase{"-C1KB", 2, 2, "FOM  "},
        LabelCase{"-C1KN", 2, 2, "FIX  "}, LabelCase{"-C1TB", 3, 2, "TYPE "},
        LabelCase{"-C1TN", 3, 2, "QUAL "}, LabelCase{"-C1KB", 8, 2, "ATO   "},
        LabelCase{"-C1TB", 8, 2, "      "}, LabelCase{"-C1KB", 12, 2, "     "},
        LabelCase{"-C1TN", 12, 2, "MEVPE"}, LabelCase{"-C1KN", 18, 20, "VELE"},
        LabelCase{"-C1TN", 18, 20, "VELX"}, LabelCase{"-C1TB", 18, 32, "DRFL"},
        LabelCase{"-C1TN", 18, 32, "    "}, LabelCase{"-C1KB", 23, 62, "SEQ    ZCOUNT"},
        LabelCase{"-C1TB", 23, 62, "AGE"}, LabelCase{"-C1KN", 24, 74, "HLTH"},
        LabelCase{"-C1TB", 27, 2, "CH  SV  UVEC  CN  "}, LabelCase{"-C1KB", 27, 2, "CH  SV  TRK   CN  CODE ERPFLBC"},
        LabelCase{"-C1TB", 27, 70, "SV ECULRTI"}, LabelCase{"-C1KN", 27, 70, "ECULROTSI"},
        LabelCase{"-C1TB", 22, 34, "  "}, LabelCase{"-C1TB", 1, 46, "SV   EL    AZI"},
        LabelCase{"-C1TB", 5, 27, "WEEK      DAY"}));

TEST(ScreenLayout, RangeHeaderFlagChangesChannelHeaderUntilRepaint) {
  Rig rig;
  rig.start({"-C1KB"});
  // The flag is read when the labels are painted, so it has to be set first. A full repaint clears
  // it and brings the ordinary header back.
  rig.v.shell.korvane_range_header = true;
  paint_labels(rig.v);
  EXPECT_EQ(rig.text(27, 2, 16), "CH  SV TRK PD CN");
  repaint_screen(rig.v);
  EXPECT_FALSE(rig.v.shell.korvane_range_header);
  EXPECT_EQ(rig.text(27, 2, 16), "CH  SV  TRK   CN");
}

TEST(ScreenLayout, MenuPagesFollowTheProtocol) {
  Rig nmea;
  nmea.start({"-C1TN"});
  // The first press shows page 1 and the second moves on to the I/O page; both are queued before
  // the passes run.
  nmea.press("m");
  nmea.press("m");
  nmea.run();
  EXPECT_EQ(nmea.text(1, 61, 19), " GPS I/O OPTIONS   ");
  EXPECT_EQ(nmea.text(8, 61, 19), " sF7  RESERVED     ");
  // The comparison starts at column 67, past the key names, because those differ from row to row
  // while the description is the same.
  for (int row = 9; row <= 13; ++row) EXPECT_EQ(nmea.text(row, 67, 13), "RESERVED     ") << row;
  nmea.press("m");
  nmea.run();
  EXPECT_EQ(nmea.text(12, 61, 19), " cF11 RESERVED     ");
  // Row 13 held a RESERVED entry on the page before. The shorter page has to blank it, or the old
  // entry would stay visible.
  EXPECT_EQ(nmea.text(13, 61, 19), std::string(19, ' '));

  Rig korvane;
  korvane.start({"-C1KB"});
  korvane.press("m");
  korvane.press("m");
  korvane.run();
  EXPECT_EQ(korvane.text(9, 61, 19), " sF8  STORE ALMANAC");
  EXPECT_EQ(korvane.text(12, 61, 19), " sF11 REQ IONO&UTC ");
  EXPECT_EQ(korvane.text(17, 61, 19), " F FILTER D DELTA  ");
}

TEST(ScreenLayout, MenuColours) {
  Rig rig;
  // The fourth number of COLORS is the key name colour and the sixth the menu background, both 3
  // here. The file must be written before start, which takes its colours from it.
  rig.write_file("vestor.cfg",
                 "DATA TYPE 4\nDATUM NUMBER 0\nUTC OFFSET 7\nSPD UNITS 0\n"
                 "COLORS 10 15 0 3 15 3\nLAT 1.0 LON 2.0 ALT 3.0\n"
                 "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 HDOP 6.0 VDOP 6.0");
  rig.start();
  // Key names in the menu background's colour vanish; descriptions stay readable.
  const ScreenCell& key = rig.cell(2, 63);         // "aF1"
  const ScreenCell& description = rig.cell(2, 67);  // "LAB I/O PORTS"
  EXPECT_EQ(key.fg, key.bg);
  EXPECT_EQ(description.fg, 15);
  EXPECT_EQ(description.bg, 3);
  // Painting leaves the main colours current.
  EXPECT_EQ(rig.screen.background(), 0);
  EXPECT_EQ(rig.screen.text_color(), 15);
}

TEST(ScreenLayout, ColourKeyWrapsRepaintsPageFourAndSaves) {
  Rig rig;
  // The main background, third in COLORS, starts at 15, the highest colour, so a single key press
  // has to wrap it to 0.
  rig.write_file("vestor.cfg",
                 "DATA TYPE 4\nDATUM NUMBER 0\nUTC OFFSET 7\nSPD UNITS 0\n"
                 "COLORS 10 15 15 14 15 10\nLAT 1.0 LON 2.0 ALT 3.0\n"
                 "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 HDOP 6.0 VDOP 6.0");
  rig.start();
  rig.press("m");  // page 1
  rig.press("n");  // counter table
  rig.run();
  rig.press("M-F4");
  rig.run();
  EXPECT_EQ(rig.v.config.colours.main_background, 0);
  // One cell at the left edge and one at the bottom right: the new background must reach both
  // sides of the screen.
  EXPECT_EQ(rig.cell(30, 1).bg, 0);
  EXPECT_EQ(rig.cell(43, 80).bg, 0);
  EXPECT_TRUE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(1, 61, 19), " VESTOR CFG OPTIONS");
  EXPECT_EQ(rig.text(1, 2, 5), "STAT ");
  EXPECT_EQ(rig.text(20, 70, 6), "      ");  // the version is not repainted
  // Just the third number differs from the file written above; the other five must survive the
  // save.
  EXPECT_NE(rig.read_file("vestor.cfg").find("COLORS 10 15 0 14 15 10\n"), std::string::npos);

  // Pointers to members let one loop check which setting each key drives. The main background is
  // left out because M-F4 was tested above.
  const struct {
    const char* key;
    int ScreenColours::*colour;
  } keys[] = {{"M-F5", &ScreenColours::main_text},      {"M-F6", &ScreenColours::main_data},
              {"M-F7", &ScreenColours::menu_background}, {"M-F8", &ScreenColours::menu_key},
              {"M-F9", &ScreenColours::menu_description}};
  for (const auto& k : keys) {
    // Read afresh for every key, since the expected value is relative: 10 becomes 11, while 15
    // becomes 0.
    int before = rig.v.config.colours.*k.colour;
    rig.press(k.key);
    rig.run();
    EXPECT_EQ(rig.v.config.colours.*k.colour, (before + 1) % 16) << k.key;
  }
  // One step for each of the five keys turns 10 15 0 14 15 10 into 11 0 0 15 0 11. The third
  // number stays at the 0 that M-F4 left.
  EXPECT_NE(rig.read_file("vestor.cfg").find("COLORS 11 0 0 15 0 11\n"), std::string::npos);
  // The cells show that the new colours were painted, not just stored and saved.
  EXPECT_EQ(rig.cell(2, 62).bg, 11);  // menu background
  EXPECT_EQ(rig.cell(2, 2).fg, 11);   // main text
}

TEST(ScreenLayout, StatusFields) {
  Rig rig;
  rig.start();
  // The argument decides whether the field is shown, and the flags decide its wording:
  // fast_extract turns XTRACT into FXTRACT.
  rig.v.shell.xtract = true;
  show_xtract_status(rig.v, true);
  EXPECT_EQ(rig.text(40, 63, 10), "XTRACT ON ");
  rig.v.bin.fast_extract = true;
  show_xtract_status(rig.v, true);
  EXPECT_EQ(rig.text(40, 63, 10), "FXTRACT ON");
  show_xtract_status(rig.v, false);
  // Both flags are still set here, so it is the false argument alone that blanks the field.
  EXPECT_EQ(rig.text(40, 63, 14), std::string(14, ' '));

  show_filter_status(rig.v, true);
  EXPECT_EQ(rig.text(41, 63, 9), "FILTER ON");
  // While the raw byte view is on, a call with false leaves the field as it was, so the earlier
  // text must still be there.
  rig.v.shell.raw_byte_view = true;
  show_filter_status(rig.v, false);
  EXPECT_EQ(rig.text(41, 63, 9), "FILTER ON");
}

}  // namespace
