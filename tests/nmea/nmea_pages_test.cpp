// The sentence handlers: each sentence's fields at their places on the data screen, in both
// NMEA protocols, with the alert colour, the bells and the tables they keep between sentences.
#include <gtest/gtest.h>

#include "nmea_test_sentences.h"
#include "shown/position_offsets.h"

namespace {

constexpr int kAlert = 12;  // the menu description colour, set apart from the data colour

// The height on screen is the sum of two fields, 545.4 above the geoid plus 46.9 separation,
// giving 592.3. The latitude 4807.038 reads as 48 degrees and 07.038 minutes.
const char* const kGga = "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
// After the message count, message number and satellites in view come groups of PRN, elevation,
// azimuth and SNR. PRN 1 therefore has elevation 40, azimuth 83 and SNR 46, and the expected rows
// below follow from these groups.
const char* const kGsv1 = "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45";
// The zeros are deliberate: PRN 15 has azimuth 0, so only its number shows in the visible table,
// and both 15 and 18 have SNR 0, so the tracking rows pass over them and go on with 21.
const char* const kGsv2 = "GPGSV,2,2,08,15,00,000,00,18,35,120,00,21,55,010,33,24,10,200,30";

// The colour is set once the base constructor has started the program, so it holds for the
// sentences fed afterwards.
struct PageRig : NmeaRig {
  explicit PageRig(std::vector<std::string> args = {"-C1TN"}) : NmeaRig(std::move(args)) {
    v.config.colours.menu_description = kAlert;
  }
  // Order matters here, because the pages keep tables from one sentence to the next.
  void sentences(std::initializer_list<std::string_view> bodies) {
    for (std::string_view b : bodies) feed(nmea(b));
  }
};

struct FieldCase {
  const char* what;
  const char* protocol;
  // The views point into string literals, which outlive the table. A temporary std::string put
  // here would leave a dangling view.
  std::vector<std::string_view> sentences;
  int row, col;
  // Its length also sets how many cells are compared, so leading and trailing blanks are part of
  // the check, and a string of blanks proves that old text was erased.
  std::string expected;
  // A case that leaves this out still asserts something: its last cell must not have the alert
  // colour.
  bool alert = false;
};

}  // namespace

TEST(NmeaPages, TableOfSentenceFields) {
  // The degree sign is a string of its own because a hex escape takes in every hex digit after it:
  // written directly before 07.0380 it would swallow the 07.
  const std::string deg = "\xF8";
  // Cases with several sentences depend on their order. GSA lists PRNs 12 and 02, so the next GSV
  // puts those two in rows 28 and 29 and marks the others with a star from row 30. That list
  // serves one GSV: after a second one without a new GSA, row 28 starts with the starred PRN 1.
  // Once a ZCH has come, GSA and GSV no longer overwrite the tracking rows.
  const FieldCase cases[] = {
      {"GGA quality", "-C1TN", {kGga}, 3, 7, "  SPS"},
      {"GGA time with the fix mark", "-C1TN", {kGga}, 2, 31, "* 12:35:20.00"},
      {"GGA latitude", "-C1TN", {kGga}, 14, 6, " N48" + deg + "07.0380'"},
      {"GGA longitude", "-C1TN", {kGga}, 15, 6, "E 11" + deg + "31.0000'"},
      {"GGA height with geoid separation", "-C1TN", {kGga}, 16, 6, "       592.3"},
      {"GGA satellites", "-C1TN", {kGga}, 1, 21, "   8"},
      {"GGA HDOP", "-C1TN", {kGga}, 6, 19, "  0.90"},
      {"GGA correction age, TALVEX", "-C1TN", {kGga}, 23, 69, "  0"},
      {"GGA correction age, KORVANE", "-C1KN", {kGga}, 22, 77, "  0"},
      {"GGA station", "-C1TN", {"GPGGA,1,,,,,2,,,,,,,3.4,0077"}, 22, 68, "  77"},
      {"GGA no fix", "-C1TN", {"GPGGA,123520,,,,,0,00,,,,,,,"}, 3, 7, " NONE", true},
      {"GGA no fix: time unmarked", "-C1TN", {"GPGGA,123520,,,,,0,00,,,,,,,"}, 2, 31,
       "  12:35:20.00"},
      {"GLL", "-C1TN", {"GPGLL,4916.45,N,12311.12,W,225444,A"}, 15, 6,
       "W123" + deg + "11.1200'"},
      {"GLL status", "-C1TN", {"GPGLL,4916.45,N,12311.12,W,225444,A"}, 1, 7, "  NAV"},
      {"GLL void", "-C1TN", {"GPGLL,4916.45,N,12311.12,W,225444,V"}, 1, 7, " NONE", true},
      {"GLL time", "-C1TN", {"GPGLL,4916.45,N,12311.12,W,225444,A"}, 2, 31, "* 22:54:44.00"},
      {"RMC latitude", "-C1KN",
       {"GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E"}, 14, 6,
       " S37" + deg + "51.6500'"},
      {"RMC speed", "-C1KN", {"GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,130998,011.3,E"},
       14, 24, "  1.50"},
      {"RMC course", "-C1KN", {"GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,130998,011.3,E"},
       15, 24, " 360.0" + deg},
      {"RMC date", "-C1KN", {"GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,130998,011.3,E"},
       1, 36, "09/13/98"},
      {"RMC empty date", "-C1KN", {"GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,,011.3,E"}, 1,
       36, "        "},
      {"RMC variation", "-C1KN", {"GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,130998,3.1,W"},
       16, 24, " W03.1" + deg},
      {"VTG course", "-C1TN", {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"}, 15, 24, "  54.7" + deg},
      {"VTG speed", "-C1TN", {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"}, 14, 24, "  5.50"},
      {"ZDA time", "-C1TN", {"GPZDA,201530.00,04,07,2002,00,00"}, 2, 31, "  20:15:30.00"},
      {"ZDA date", "-C1TN", {"GPZDA,201530.00,04,07,2002,00,00"}, 1, 36, "07/04/02"},
      {"ZDA 1999", "-C1TN", {"GPZDA,201530.00,04,07,1999,00,00"}, 1, 36, "07/04/99"},
      {"ZDA day 0", "-C1TN", {"GPZDA,201530.00,00,07,2002,00,00"}, 1, 36, "        "},
      {"GSA fix mode", "-C1TN", {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"}, 2, 7, "   3D"},
      {"GSA used stops at the first 0", "-C1TN", {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"},
       1, 21, "   2"},
      {"GSA used rows", "-C1TN", {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"}, 29, 6, " 5"},
      {"GSA PDOP", "-C1TN", {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"}, 5, 19, "  2.50"},
      {"GSA VDOP", "-C1TN", {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"}, 7, 19, "  2.10"},
      {"GSV count", "-C1TN", {kGsv1}, 2, 23, " 8"},
      {"GSV first slot", "-C1TN", {kGsv1}, 2, 46, " 1  40.0" + deg + "   83" + deg},
      {"GSV zero azimuth: blanks", "-C1TN", {kGsv1, kGsv2}, 6, 46, "15             "},
      {"GSV rows past the count are blanked", "-C1TN",
       {kGsv1, kGsv2, "GPGSV,1,1,02,03,40,083,46,06,17,308,41"}, 4, 46, std::string(15, ' ')},
      {"GSV 5 of 3 writes no slot", "-C1TN", {kGsv1, "GPGSV,5,5,08,07,40,083,46"}, 2, 46,
       " 1  40.0" + deg + "   83" + deg},
      {"tracking after GSA", "-C1TN", {"GPGSA,A,3,12,02", kGsv1}, 28, 5, " 12        39"},
      {"tracking, used second", "-C1TN", {"GPGSA,A,3,12,02", kGsv1}, 29, 5, "  2        41"},
      {"tracking, others marked", "-C1TN", {"GPGSA,A,3,12,02", kGsv1}, 30, 5, "* 1        46"},
      {"second GSV without GSA: no used rows", "-C1TN", {"GPGSA,A,3,12,02", kGsv1, kGsv2}, 28,
       5, "* 1        46"},
      {"tracking skips SNR 0", "-C1TN", {kGsv1, kGsv2}, 32, 5, "*21        33"},
      {"tracking rows blanked", "-C1TN", {kGsv1}, 32, 5, std::string(15, ' ')},
      {"ZCH channel", "-C1TN", {kGsv1, "PTQXZCH,1,F,2,3"}, 28, 2, " 1   1  1111  46"},
      {"ZCH status bit 2 clear", "-C1TN", {kGsv1, "PTQXZCH,1,F,2,3"}, 29, 2,
       " 2   2  1010      "},
      {"ZCH owns the tracking rows", "-C1TN", {"PTQXZCH,1,F", "GPGSA,A,3,12,02", kGsv1}, 28, 2,
       " 1   1  1111   0"},
      {"COM", "-C1KN", {"PTQXCOM,A,9600,n,8,1"}, 24, 66, "9600N18"},
      {"COM not valid", "-C1KN", {"PTQXCOM,V,4800,O,7,2"}, 24, 66, "4800O27", true},
      {"DGP word", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 23, 66, "1"},
      {"DGP count", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 23, 76,
       "   5"},
      {"DGP status", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 25, 71,
       "0000-0ABC"},
      {"DGP reals", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 23, 2,
       " 2.5"},
      {"DGP bits", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0040,0,0,0,ABC"}, 29, 70,
       "100000000"},
      {"DGP flag", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 4, 7,
       " DGPS"},
      {"DGP flag off", "-C1TN", {"PTQXDGP,0001,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 4, 7,
       "     "},
      {"DGP station", "-C1TN", {"PTQXDGP,0000,123,2005,0,1500,2500,FFC0,0,0,0,0,ABC"}, 22, 68,
       " 123"},
      {"ERR", "-C1TN", {"PTQXERR,2,17,0x1F00"}, 42, 1, "ERR MSG: CLASS: TRAP NUMBER: 17 ADDRESS: 0x1F00"},
      {"ERR unknown class", "-C1TN", {"PTQXERR,9,17,0"}, 42, 1, "ERR MSG: CLASS:  NUMBER: 17"},
      {"ERR after one with an address: the row is cleared first", "-C1TN",
       {"PTQXERR,2,17,1F001F00", "PTQXERR,2,17,"}, 42, 1,
       "ERR MSG: CLASS: TRAP NUMBER: 17 ADDRESS:          "},
      {"ALT", "-C1TN", {"PTQXALT,100.5,M,20.0,M"}, 16, 6, "       120.5"},
  };
  for (const FieldCase& c : cases) {
    // A new rig for each case keeps the satellite tables and screen text of one case out of the
    // next.
    PageRig rig({c.protocol});
    for (std::string_view s : c.sentences) rig.feed(nmea(s));
    EXPECT_EQ(rig.text(c.row, c.col, static_cast<int>(c.expected.size())), c.expected)
        << c.what << "\n" << rig.dump();
    // The colour is read at the last character of the field, since the leading cells may be
    // padding. Comparing two booleans checks both directions, alert present and alert absent.
    EXPECT_EQ(rig.cell(c.row, c.col + static_cast<int>(c.expected.size()) - 1).fg == kAlert,
              c.alert)
        << c.what;
  }
}

TEST(NmeaPages, FixModeChangeRingsTheBellOnce) {
  PageRig rig;
  // Two equal sentences in one feed: the first changes the mode and rings, the second finds it
  // unchanged and stays silent.
  rig.sentences({"GPGSA,A,3,04", "GPGSA,A,3,04"});
  EXPECT_EQ(rig.screen.bell_count(), 1);  // from no mode to 3D
  rig.sentences({"GPGSA,A,2,04"});
  EXPECT_EQ(rig.screen.bell_count(), 2);
  rig.sentences({"GPGSA,A,2,04"});
  EXPECT_EQ(rig.screen.bell_count(), 2);
}

// The expected values come from the same position_offsets function the program has, so this checks
// the parsing, the choice of row and the number layout, not the geometry itself.
TEST(NmeaPages, DeltaViewShowsOffsetsFromTheReferencePosition) {
  PageRig rig;
  rig.v.shell.delta_view = true;
  rig.v.config.reference_latitude = 48.1;
  rig.v.config.reference_longitude = 11.5;
  rig.v.config.reference_height = 500.0;
  rig.sentences({kGga});
  double east = 0, north = 0, up = 0;
  // The arguments repeat the fix of kGga in decimal degrees: 48 + 7.038 / 60 is 48.1173, north of
  // the reference 48.1, and 11 + 31 / 60 is about 11.5167, east of 11.5.
  position_offsets(48.0 + 7.038 / 60, 11.0 + 31.0 / 60, 592.3, 48.1, 11.5, east, north, up);
  char expected[64];
  // The blank after the number covers the cell where the normal view has the minute mark, making
  // both texts 13 cells wide. North belongs in the latitude row, east in the longitude row below.
  std::snprintf(expected, sizeof expected, "%12.2f ", north);
  EXPECT_EQ(rig.text(14, 6, 13), expected);
  std::snprintf(expected, sizeof expected, "%12.2f ", east);
  EXPECT_EQ(rig.text(15, 6, 13), expected);
  // position_offsets is given no reference height, so the 500.0 is taken off afterwards.
  std::snprintf(expected, sizeof expected, "%12.2f", up - 500.0);
  EXPECT_EQ(rig.text(16, 6, 12), expected);
}

TEST(NmeaPages, BuiltInTestPageWaitsForAKeyAndRepaints) {
  PageRig rig;
  // The key is queued before the sentence arrives, so the wait for a key inside the handler can
  // end at once. Without it the feed would have nothing to end the wait.
  rig.press("x");
  rig.v.bin.bit_wait = true;
  rig.feed(nmea("PTQXBIT,0,1,A,0,0,FFFF,12,0,65535,3,1.25"));
  // An empty queue shows that the results page consumed the key, leaving nothing for the shell to
  // take as a command.
  EXPECT_EQ(rig.keys.queued(), 0u);
  EXPECT_FALSE(rig.v.bin.bit_wait);
  EXPECT_EQ(rig.text(1, 2, 5), "STAT ");  // the labels are back
  // The title is 28 characters long, so the whole of it is compared, and it must be gone after the
  // repaint.
  EXPECT_NE(rig.text(11, 25, 28), "TALVEX BUILT-IN TEST RESULTS");
  EXPECT_EQ(rig.count("BIT"), 1u);
}
