// The geodetic (1000) and earth-centred (1001) navigation pages: time of week, status texts,
// the navigation filter, speed units, WCNT, the delta view, the UTC field and the extraction
// lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/nav_test_frames.h"

namespace {

using W = Words1000;
// Both messages carry the same block of time words but at different places, so the offsets in
// SolutionTimeWords are added to the start that belongs to the message.
constexpr int k1000Time = Words1000::kGpsTime;
constexpr int k1001Time = Words1001::kGpsTime;

// Frames go straight to the page handlers, without passing through the GPS port. The screen, the
// settings and the counts persist between the calls in one test, and several tests rely on that.
class NavPage : public ::testing::Test {
 protected:
  void SetUp() override { rig.start(); }
  void show_1000(const TestFrame& f) { deliver(rig, handle_talvex_1000, f); }
  void show_1001(const TestFrame& f) { deliver(rig, handle_talvex_1001, f); }
  // Opening with "w" empties the file, so each call starts a new extraction under the same name.
  // The type text picks which lines the pages write.
  void open_extraction(const char* type) {
    rig.v.shell.extraction_file = std::fopen(rig.path("extract.txt").c_str(), "w");
    ASSERT_NE(rig.v.shell.extraction_file, nullptr);
    rig.v.shell.xtract = true;
    rig.v.shell.message_id = type;
  }
  // The file is closed before it is read, because lines still in the stream's buffer would
  // otherwise be missing. The pointer is cleared as well, so another extraction needs a new call
  // to open_extraction.
  std::string extraction() {
    std::fclose(rig.v.shell.extraction_file);
    rig.v.shell.extraction_file = nullptr;
    return rig.read_file("extract.txt");
  }
  Rig rig;
};

struct TimeCase {
  long seconds, nanoseconds;
  const char* gpssec;
  const char* day;
};

// Eight significant digits, the nanoseconds truncated; a week or more has no day name, and
// nine or more digits of seconds show no decimals.
const TimeCase kTimes[] = {
    {345600, 999999999, "345600.99", "THU"},
    {7, 123456789, "7.1234567", "SUN"},
    {0, 999, "0.0000009", "SUN"},
    {604799, 0, "604799.00", "SAT"},
    {604800, 0, "604800.00", "   "},
    {99999999, 999999999, " 99999999", "   "},
    {123456789, 999999999, "123456789", "   "},
};

// The field has nine characters. 345600.999999999 must show as 345600.99, since rounding would
// give 345601.00. The day is the number of whole days of 86400 seconds counted from Sunday: 345600
// is 4 days, hence Thursday. 604800 is a full week and has no name.
TEST_F(NavPage, TimeOfWeekWithEightSignificantDigitsAndDayName) {
  for (const TimeCase& c : kTimes) {
    show_1000(frame_1000()
                 .longword(k1000Time + SolutionTimeWords::kGpsSeconds, c.seconds)
                 .longword(k1000Time + SolutionTimeWords::kGpsNanoseconds, c.nanoseconds));
    EXPECT_EQ(rig.text(3, 35, 9), c.gpssec) << c.seconds;
    EXPECT_EQ(rig.text(5, 41, 3), c.day) << c.seconds;
  }
  // The earth-centred page writes the same fields in the same format, with the whole nanosecond
  // count in the row below.
  show_1001(frame_1001()
                .longword(k1001Time + SolutionTimeWords::kGpsSeconds, 7)
                .longword(k1001Time + SolutionTimeWords::kGpsNanoseconds, 123456789));
  EXPECT_EQ(rig.text(3, 35, 9), "7.1234567");
  EXPECT_EQ(rig.text(4, 35, 9), "123456789");
}

// The two bit words go in, and the three texts the page makes from them come out.
struct StatusCase {
  int invalid_bits, type_bits;
  const char* inval;
  const char* type;
  const char* status;
};

// Every letter has its own column, and a clear bit leaves a space there. Bits 0 to 4 of the
// invalid word give A, D, N, H and V, so 0x0004 alone shows N in the middle. Bits 0 to 3 of the
// type word give P, A, D and W.
const StatusCase kStatus[] = {
    {0x0000, 0x0000, "     ", "    ", "  NAV"},
    {0x0000, 0x000F, "     ", "PADW", " DGPS"},
    {0x0020, 0x0004, "     ", "  D ", " DGPS"},  // bit 5 is no invalid flag
    {0x0004, 0x0000, "  N  ", "    ", "  ACQ"},
    {0x001F, 0x0004, "ADNHV", "  D ", "  ACQ"},  // not navigating wins over differential
};

TEST_F(NavPage, InvalidTypeAndNavigationStatusTexts) {
  for (const StatusCase& c : kStatus) {
    show_1000(frame_1000().word(W::kInvalidBits, c.invalid_bits).word(W::kTypeBits, c.type_bits));
    EXPECT_EQ(rig.text(2, 7, 5), c.inval) << c.invalid_bits;
    EXPECT_EQ(rig.text(3, 8, 4), c.type) << c.type_bits;
    EXPECT_EQ(rig.text(1, 7, 5), c.status);
    // The status is also kept as text in the page state, and it has to agree with the screen.
    EXPECT_STREQ(rig.v.pages.navigation_status_text, c.status);
  }
}

// The 1000 comes first so that the stored status text holds a known value, which the 1001 then
// must not change although it writes its own status to the screen.
TEST_F(NavPage, EarthCentredPageShowsThreeTypeLettersAndLeavesTheNavigationStatusText) {
  show_1000(frame_1000().word(W::kTypeBits, 0x0008));  // W
  show_1001(frame_1001()
                .word(SolutionWords::kInvalidBits, 0x0001)
                .word(SolutionWords::kTypeBits, 0x000F));
  // All four type bits are set, but W is not shown here, and the other letters stand one column
  // further right than on the geodetic page.
  EXPECT_EQ(rig.text(3, 8, 4), " PAD");
  EXPECT_EQ(rig.text(2, 7, 5), "A    ");
  EXPECT_EQ(rig.text(1, 7, 5), "  ACQ");
  EXPECT_STREQ(rig.v.pages.navigation_status_text, "  NAV");  // left by the 1000
}

TEST_F(NavPage, EarthCentredFields) {
  show_1001(frame_1001());
  EXPECT_EQ(rig.text(18, 8, 10), " 1234567.9");
  EXPECT_EQ(rig.text(19, 8, 10), "-9876543.2");
  EXPECT_EQ(rig.text(20, 8, 10), "       0.0");
  EXPECT_EQ(rig.text(18, 24, 6), "  1.50");
  EXPECT_EQ(rig.text(19, 24, 6), " -0.25");
  EXPECT_EQ(rig.text(20, 24, 6), "  0.00");
  EXPECT_EQ(rig.text(1, 21, 4), "   6");
  EXPECT_EQ(rig.text(7, 31, 13), "00052 M 00051");
  EXPECT_EQ(rig.text(11, 22, 3), " 47");
  EXPECT_EQ(rig.text(22, 36, 10), "      1235");
  EXPECT_EQ(rig.text(23, 37, 9), "        2");
  EXPECT_EQ(rig.text(24, 36, 10), "       -50");
  EXPECT_EQ(rig.text(25, 37, 9), "     0.01");
  EXPECT_EQ(rig.text(22, 7, 9), "      1.5");
  EXPECT_EQ(rig.text(12, 32, 4), "    ");  // no WCNT from 1001
}

// A solution passes if none of its invalid bits is selected by the mask and it has at least
// min_sats satellites.
struct FilterCase {
  uint16_t statmask;
  int16_t min_sats;
  int invalid_bits, sats;
  bool passes;
};

// With the mask 0x0001 the invalid bit 0x0002 is not selected, so the solution passes. The last
// two cases stand on both sides of the satellite limit: 2 fails, 3 passes.
const FilterCase kFilter[] = {
    {0xFFFF, 3, 0x0000, 7, true},
    {0xFFFF, 3, 0x0010, 7, false},  // any invalid flag fails with the full mask
    {0x0000, 3, 0x001F, 7, true},   // without the mask only the satellite count counts
    {0x0001, 3, 0x0002, 7, true},
    {0xFFFF, 3, 0x0000, 2, false},
    {0xFFFF, 3, 0x0000, 3, true},
};

// The filter decides about the extraction line and the FILTER ON field, but not about the page,
// which shows rejected solutions too. One file stays open across all cases so that its lines can
// be counted at the end.
TEST_F(NavPage, NavigationFilterGovernsExtractionAndTheFilterField) {
  open_extraction("LLA");
  int passed = 0;
  for (const FilterCase& c : kFilter) {
    rig.v.config.filter.statmask = c.statmask;
    rig.v.config.filter.sats = c.min_sats;
    show_1000(frame_1000().word(W::kInvalidBits, c.invalid_bits).word(W::kSatellitesUsed, c.sats));
    EXPECT_EQ(rig.text(41, 63, 9), c.passes ? "         " : "FILTER ON") << c.invalid_bits;
    // The expected text is built from a single digit, so the satellite counts in the table have to
    // stay below 10.
    EXPECT_EQ(rig.text(1, 21, 4), std::string("   ") + char('0' + c.sats));  // shown anyway
    if (c.passes) ++passed;
  }
  // A count read as unsigned for the filter is still shown as a signed 16-bit value.
  show_1000(frame_1000().word(W::kSatellitesUsed, 0xFFFF));
  // 0xFFFF is 65535 to the filter, well above the limit of 3 left by the last case, so this
  // solution is accepted and adds one line.
  EXPECT_EQ(rig.text(1, 21, 4), "  -1");
  EXPECT_EQ(rig.text(41, 63, 9), "         ");
  ++passed;
  // Six cases and the extra frame make 7 solutions, of which 5 are accepted. The file must have
  // exactly as many lines.
  EXPECT_EQ(rig.v.shell.total_solutions, std::size(kFilter) + 1);
  EXPECT_EQ(rig.v.shell.accepted_solutions, static_cast<uint32_t>(passed));
  std::string lines = extraction();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), passed);
}

// The solution with no satellites is still marked as filtered; it is only the text on the screen
// that is held back.
TEST_F(NavPage, FilterFieldStaysUntouchedInTheRawByteView) {
  rig.v.shell.raw_byte_view = true;
  show_1000(frame_1000().word(W::kSatellitesUsed, 0));
  EXPECT_EQ(rig.text(41, 63, 9), "         ");
  EXPECT_EQ(rig.v.pages.filtered, 1);
}

// The ground speed arrives in centimetres per second, so 1000 is 10 m/s. The setting selects
// metres per second for 0, miles per hour for 1 (22.37) and kilometres per hour for 2 (36.00).
TEST_F(NavPage, SpeedUnits) {
  const char* speeds[] = {" 10.00", " 22.37", " 36.00"};
  for (int16_t units = 0; units < 3; ++units) {
    rig.v.config.speed_units = units;
    show_1000(frame_1000().longword(W::kGroundSpeed, 1000));
    EXPECT_EQ(rig.text(14, 36, 6), speeds[units]) << units;
    EXPECT_EQ(rig.text(14, 24, 6), " 18.37") << units;  // SOG does not follow the units
  }
}

// The percentage is taken before the current message is counted, and it is cut to a whole number:
// 2 of 3 shows as 66. The first message has nothing before it and shows 0% where a division by
// zero would otherwise arise.
TEST_F(NavPage, WCountIsTheShareOfEarlierMessagesWithW) {
  // W, W, no W, W: before each message 0 of 0, 1 of 1, 2 of 2, 2 of 3 carried W.
  const int w_bits[] = {0x8, 0x8, 0x0, 0x8};
  const char* shown[] = {"  0%", "100%", "100%", " 66%"};
  for (int k = 0; k < 4; ++k) {
    show_1000(frame_1000().word(W::kTypeBits, w_bits[k]));
    EXPECT_EQ(rig.text(12, 32, 4), shown[k]) << k;
  }
  EXPECT_EQ(rig.v.pages.w_counter, 3u);
}

// In this view the three position rows show metres from the reference point in place of latitude,
// longitude and height.
TEST_F(NavPage, DeltaViewShowsNorthEastUpFromTheReference) {
  rig.v.shell.delta_view = true;
  rig.v.config.reference_latitude = 0;
  rig.v.config.reference_longitude = 0;
  rig.v.config.reference_height = 0;
  // At the reference point.
  show_1000(
      frame_1000().longword(W::kLatitude, 0).longword(W::kLongitude, 0).longword(W::kHeight, 0));
  EXPECT_EQ(rig.text(14, 6, 13), "        0.00 ");
  EXPECT_EQ(rig.text(15, 6, 13), "        0.00 ");
  EXPECT_EQ(rig.text(16, 6, 12), "        0.00");
  // 1745e-8 rad north and 100 m up: 6378137 m x 1.745e-5 = 111.30 m north.
  rig.v.config.reference_height = 50;
  // The height of 15000 is in centimetres, so 150 m less the reference of 50 m leaves 100 m up.
  show_1000(frame_1000()
                .longword(W::kLatitude, 1745)
                .longword(W::kLongitude, 0)
                .longword(W::kHeight, 15000));
  EXPECT_EQ(rig.text(14, 6, 13), "      111.30 ");
  EXPECT_EQ(rig.text(15, 6, 13), "        0.00 ");
  EXPECT_EQ(rig.text(16, 6, 12), "      100.00");
  // The same position goes through the normal view to show that the reference has no effect there:
  // the height is 150.00 again. The latitude is 0.05999 minutes and is cut to 0.0599, not rounded
  // to 0.0600.
  rig.v.shell.delta_view = false;
  show_1000(frame_1000()
                .longword(W::kLatitude, 1745)
                .longword(W::kLongitude, 0)
                .longword(W::kHeight, 15000));
  EXPECT_EQ(rig.text(14, 6, 13), " N 0\xF8" "00.0599'");
  EXPECT_EQ(rig.text(16, 6, 12), "      150.00");
}

// While utc_seen is set, neither navigation page may write the UTC field.
TEST_F(NavPage, UtcFieldBelongsToTheUtcPageWhileItsTimeIsRecent) {
  show_1000(frame_1000());
  EXPECT_EQ(rig.text(2, 34, 10), "  14:05:09");
  rig.v.pages.utc_seen = true;
  // The hours 15 and 16 differ from the 14 already shown, so a write by either page would be
  // visible and would tell which one made it.
  show_1000(frame_1000().word(k1000Time + SolutionTimeWords::kUtcHours, 15));
  show_1001(frame_1001().word(k1001Time + SolutionTimeWords::kUtcHours, 16));
  EXPECT_EQ(rig.text(2, 34, 10), "  14:05:09");
  rig.v.pages.utc_seen = false;
  show_1001(frame_1001().word(k1001Time + SolutionTimeWords::kUtcHours, 16));
  EXPECT_EQ(rig.text(2, 34, 10), "  16:05:09");
}

// A 1000 cut short after its UTC time leaves nothing of the frame before it on the page: its
// missing words read as 0, as in a whole frame that carries zeros there.
TEST_F(NavPage, ShortGeodeticFrameShowsItsMissingWordsAsZero) {
  // This whole frame with zeros after the UTC time gives the expected rows, so none of the texts
  // has to be spelled out here.
  TestFrame zeros = frame_1000();
  for (int w = k1000Time + SolutionTimeWords::kUtcSeconds + 1; w <= W::kLastWord; ++w)
    zeros.word(w, 0);
  show_1000(zeros);
  std::vector<std::string> expected;
  for (int r = 10; r <= 20; ++r) expected.push_back(rig.row(r));

  // A full frame in between puts other values on the page. Without it the zeros of the first frame
  // would still be there and the comparison would prove nothing.
  show_1000(frame_1000());
  constexpr int kLastUtcWord = k1000Time + SolutionTimeWords::kUtcSeconds;
  TestFrame cut(1000, kLastUtcWord - 5);  // words 6-24
  std::vector<uint16_t> whole = frame_1000().words();
  // Frame words are numbered from 1 and the vector from 0, hence w - 1.
  for (int w = 6; w <= kLastUtcWord; ++w) cut.word(w, whole[static_cast<size_t>(w - 1)]);
  show_1000(cut);
  for (int r = 10; r <= 20; ++r) EXPECT_EQ(rig.row(r), expected[static_cast<size_t>(r - 10)]) << r;
}

// An LLA line holds the time, longitude, latitude, height and the offsets from the reference. With
// the reference at height 0, the height of 1234.56 m appears again as the last offset.
TEST_F(NavPage, GeodeticExtractionLines) {
  rig.v.config.reference_latitude = 0;
  rig.v.config.reference_longitude = 0;
  rig.v.config.reference_height = 0;
  open_extraction("LLA");
  show_1000(frame_1000()
                .longword(W::kLatitude, 0)
                .longword(W::kLongitude, 0)
                .longword(W::kHeight, 123456));
  // Latitude -1 rad, longitude -0.5 rad; the remove-sign option writes both as magnitudes.
  rig.v.shell.remove_sign = true;
  show_1000(frame_1000()
                .longword(W::kLatitude, -100000000)
                .longword(W::kLongitude, -50000000)
                .longword(W::kHeight, 0));
  std::string lla = extraction();
  EXPECT_EQ(lla.substr(0, lla.find('\n') + 1),
            "345600.990000000 \t  0.000000 \t   0.000000 \t  1234.56 \t      0.00 \t"
            "       0.00 \t  1234.56\n");
  std::string second = lla.substr(lla.find('\n') + 1);
  EXPECT_EQ(second.substr(0, 43), "345600.990000000 \t 28.647890 \t  57.295780 \t");

  // Opening again empties the file, so the LLA lines don't mix with these. Both messages provide a
  // COV line with the same columns, and only the time at the start tells them apart.
  open_extraction("COV");
  show_1000(frame_1000());
  show_1001(frame_1001());
  EXPECT_EQ(extraction(),
            "345600.990000000 \t      1.5 \t      2.5 \t     0.12 \t       30 \t      1235 \t"
            "        2 \t       -50 \t     0.01\n"
            "     7.123456700 \t      1.5 \t      2.5 \t     0.12 \t       30 \t      1235 \t"
            "        2 \t       -50 \t     0.01\n");
}

// The 1000 comes first but adds no line of type PV, so the only line in the file is that of the
// 1001.
TEST_F(NavPage, EarthCentredExtractionLineAndTypesTheseMessagesDoNotProvide) {
  open_extraction("PV");
  show_1000(frame_1000());
  show_1001(frame_1001());
  EXPECT_EQ(extraction(),
            "     7.123456700 \t 1234567.9 \t-9876543.2 \t       0.0 \t    1.50 \t   -0.25 \t"
            "    0.00\n");
  // For types that belong to other messages the file is opened and stays empty, although both
  // solutions arrive.
  for (const char* type : {"RNG", "SVD"}) {
    open_extraction(type);
    show_1000(frame_1000());
    show_1001(frame_1001());
    EXPECT_EQ(extraction(), "") << type;
  }
}

}  // namespace
