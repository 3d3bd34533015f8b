// The datum keys through the rig: Ctrl+F6 in each protocol (the shift set and kept, message
// 1211 on the wire, nothing in TALVEX NMEA), F4's message 1210 with its truncated fractions,
// cancels, and a datum number of "vestor.cfg" outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/datum_table.h"
#include "files/datum_commands.h"
#include "korvane/korvane_frames.h"
#include "rig/frames.h"
#include "rig/rig.h"

namespace {

// Positions and datum shifts are in radians, while the reference position in the settings and the
// NMEA solution are in degrees. Values that cross between them need this factor.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The first run settles the start-up, and its output is thrown away, so a later take_sent_gps()
// returns only what the keys under test caused to be sent.
struct DatumRig : Rig {
  explicit DatumRig(const char* protocol) {
    start({protocol});
    run();
    take_sent_gps();
  }
  std::string prompt() { return text(43, 1, 40); }
  // Resizing pads a short text with blanks to the 40 columns prompt() reads, so remains of a
  // longer prompt make the comparison fail. A text over 40 characters would be cut.
  std::string padded(std::string s) {
    s.resize(40, ' ');
    return s;
  }
};

}  // namespace

TEST(DatumSelect, KorvaneSetsTheShiftOfTheTableAndKeepsTheNumber) {
  for (const char* protocol : {"-C1KB", "-C1KN"}) {
    DatumRig rig(protocol);
    // The position must be noted before the key is pressed, because the shift is worked out at the
    // position known when the datum is chosen.
    note_current_position(rig.v, {48.8583 * kDeg, 2.2945 * kDeg, 35.0});
    rig.press("C-F6");
    rig.answer("28");
    rig.run();
    EXPECT_EQ(rig.prompt(), rig.padded("DATUM SET TO European 1950")) << protocol;
    EXPECT_EQ(rig.v.config.datum, 28);
    DatumShift want = molodensky_shift(datum_entry(28), {48.8583 * kDeg, 2.2945 * kDeg, 35.0});
    // Exact equality holds because both sides come from the same function with the same inputs.
    EXPECT_EQ(current_datum_shift(rig.v).latitude, want.latitude);
    EXPECT_EQ(current_datum_shift(rig.v).height, want.height);
    EXPECT_NE(rig.read_file("vestor.cfg").find("DATUM NUMBER 28\n"), std::string::npos);
    // In the KORVANE protocols the shift is applied on this side, so the receiver is sent nothing.
    EXPECT_TRUE(rig.take_sent_gps().empty());
    // The default offered next time is the datum now selected.
    rig.press("C-F6");
    rig.press_in_prompt("Enter");
    rig.run();
    EXPECT_EQ(rig.v.config.datum, 28);
  }
}

TEST(DatumSelect, WgsNumbersClearTheShift) {
  for (const char* n : {"0", "98"}) {
    DatumRig rig("-C1KB");
    rig.press("C-F6");
    // Datum 28 is chosen first so that there is a shift to clear. Without it the zeros below would
    // also pass if the second choice did nothing.
    rig.answer("28");
    rig.press("C-F6");
    rig.answer(n);
    rig.run();
    EXPECT_EQ(rig.prompt(), rig.padded("DATUM SET TO WGS-84")) << n;
    EXPECT_EQ(current_datum_shift(rig.v).latitude, 0.0);
    EXPECT_EQ(current_datum_shift(rig.v).longitude, 0.0);
    EXPECT_EQ(current_datum_shift(rig.v).height, 0.0);
  }
}

TEST(DatumSelect, WithoutAPositionTheShiftIsTakenAtTheReferencePosition) {
  DatumRig rig("-C1KB");
  rig.press("C-F6");
  rig.answer("60");
  rig.run();
  const ConfigState& c = rig.v.config;
  // The reference angles are turned from degrees to radians here, and the small tolerance allows
  // for a last-digit difference in that product.
  DatumShift want = molodensky_shift(
      datum_entry(60), {c.reference_latitude * kDeg, c.reference_longitude * kDeg, c.reference_height});
  EXPECT_NEAR(current_datum_shift(rig.v).latitude, want.latitude, 1e-15);
  EXPECT_NEAR(current_datum_shift(rig.v).longitude, want.longitude, 1e-15);
}

TEST(DatumSelect, TalvexBinarySendsMessage1211AndTalvexNmeaNothing) {
  DatumRig rig("-C1TB");
  rig.press("C-F6");
  rig.answer("150");
  rig.run();
  // The data words are a leading 0 and the datum number. The shift stays zero below, since in this
  // protocol the receiver is given the number and nothing is corrected on this side.
  EXPECT_EQ(frame_words(rig.take_sent_gps()), frame_words(encode_binary_frame(1211, 0x0700, std::vector<uint16_t>{0, 150})));
  EXPECT_EQ(rig.v.config.datum, 150);
  EXPECT_EQ(current_datum_shift(rig.v).latitude, 0.0);

  DatumRig nmea("-C1TN");
  const std::string before = nmea.prompt();
  nmea.press("C-F6");
  nmea.run();
  EXPECT_TRUE(nmea.take_sent_gps().empty());
  EXPECT_EQ(nmea.prompt(), before);  // nothing asked
}

TEST(DatumSelect, CancelChangesNothing) {
  for (const char* protocol : {"-C1TB", "-C1KB"}) {
    DatumRig rig(protocol);
    // The number is put straight into the settings, so Esc has a known value to leave alone, and
    // the test does not depend on the default.
    rig.v.config.datum = 5;
    rig.press("C-F6");
    rig.press_in_prompt("Esc");
    rig.run();
    EXPECT_EQ(rig.v.config.datum, 5) << protocol;
    EXPECT_TRUE(rig.take_sent_gps().empty());
  }
}

TEST(DatumDefine, SendsMessage1210WithTruncatedFractions) {
  struct Case {
    const char* axis;
    const char* flattening;
    uint16_t axis_fraction;
    uint32_t flattening_fraction;
  };
  // The fractions are cut, not rounded, after binary arithmetic: .145 x 10000 comes out just below
  // 1450 and gives 1449, and .465 x 10^9 gives 464999999. The second case has fractions that
  // survive unchanged.
  for (const Case& c : {Case{"6378249.145", "293.465", 1449, 464999999},
                        Case{"6378137", "298.257223563", 0, 257223563}}) {
    DatumRig rig("-C1TB");
    rig.press("F4");
    for (const char* a : {"301", c.axis, c.flattening, "-12.345", "100", "0.5"}) rig.answer(a);
    rig.run();
    const uint32_t axis = static_cast<uint32_t>(std::atol(c.axis));
    // The shifts go out in hundredths, cut toward zero: -12.345 becomes -1234, not -1235. The cast
    // wraps it to 0xFFFFFB2E, sent as the words FB2E and FFFF.
    const uint32_t dx = static_cast<uint32_t>(-1234);
    // Values of 32 bits go low word first: 6378137 is 0x00615299, sent as 5299 and then 0061.
    // After the axis come the whole part and the fraction of the flattening, then the three
    // shifts, where 100 is 10000 and 0.5 is 50.
    std::vector<uint16_t> data{0,
                               301,
                               static_cast<uint16_t>(axis & 0xFFFF),
                               static_cast<uint16_t>(axis >> 16),
                               c.axis_fraction,
                               static_cast<uint16_t>(std::atoi(c.flattening)),
                               static_cast<uint16_t>(c.flattening_fraction & 0xFFFF),
                               static_cast<uint16_t>(c.flattening_fraction >> 16),
                               static_cast<uint16_t>(dx & 0xFFFF),
                               static_cast<uint16_t>(dx >> 16),
                               10000,
                               0,
                               50,
                               0};
    EXPECT_EQ(frame_words(rig.take_sent_gps()), frame_words(encode_binary_frame(1210, 0x0700, data)))
        << c.axis;
    EXPECT_EQ(rig.v.config.datum, 301);
  }
}

TEST(DatumDefine, RefusedOutsideTalvexBinaryAndEndedByACancel) {
  DatumRig korvane("-C1KB");
  korvane.press("F4");
  korvane.run();
  EXPECT_EQ(korvane.text(43, 1, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
  EXPECT_TRUE(korvane.take_sent_gps().empty());

  DatumRig rig("-C1TB");
  rig.press("F4");
  // The number is stored as soon as it is answered, but the message goes out only after the last
  // answer. Esc at a later question therefore leaves 302 selected with nothing sent.
  rig.answer("302");
  rig.answer("6378388");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_TRUE(rig.take_sent_gps().empty());
  EXPECT_EQ(rig.v.config.datum, 302);  // answers before the cancel stay
}

TEST(DatumSettings, ANumberOutsideTheTableFallsBackToWgs84AndSaysSo) {
  Rig rig;
  // The file must exist before start(), which reads it. Only the datum number is out of range, so
  // another setting that changed would point to the fallback reaching too far.
  rig.write_file("vestor.cfg",
                 "DATA TYPE 0\nDATUM NUMBER 4000\nUTC OFFSET 7\nSPD UNITS 0\n"
                 "COLORS 10 15 0 14 15 10\nLAT 1.0 LON 2.0 ALT 3.0\n"
                 "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 HDOP 6.0 VDOP 6.0");
  rig.start();
  EXPECT_EQ(rig.v.config.datum, 0);
  EXPECT_EQ(rig.text(42, 1, 70),
            "DATUM NUMBER 4000 OF vestor.cfg IS NOT IN THE DATUM TABLE: WGS-84 USED");
  EXPECT_EQ(rig.v.shell.protocol, KorvaneBinary);  // the rest of the file is kept

  // The counterpart with a number inside the table: it is kept, and row 42 stays blank because
  // there is nothing to report.
  Rig in_table;
  in_table.write_file("vestor.cfg", "DATA TYPE 0\nDATUM NUMBER 97\nUTC OFFSET 7\nSPD UNITS 0\n"
                                    "COLORS 10 15 0 14 15 10\nLAT 1.0 LON 2.0 ALT 3.0\n"
                                    "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 "
                                    "HDOP 6.0 VDOP 6.0");
  in_table.start();
  EXPECT_EQ(in_table.v.config.datum, 97);
  EXPECT_EQ(in_table.text(42, 1, 12), "            ");
}

TEST(DatumShiftApplied, KorvanePositionsAreShownOnTheSelectedDatum) {
  DatumRig rig("-C1KB");
  deliver(rig, navigation_frame(0));
  // A copy is taken, so the expected values below rest on the first delivery. The received
  // position stays on WGS-84 and the shifted one is held apart from it.
  const GeodeticPosition received = rig.v.position.received;
  EXPECT_NEAR(received.latitude, -0.5, 1e-9);
  EXPECT_NEAR(received.longitude, 2.5, 1e-9);
  EXPECT_EQ(rig.v.position.korvane_shown.latitude, received.latitude);  // WGS-84 until a datum is chosen
  const std::string wgs84_rows = rig.text(14, 6, 30) + rig.text(15, 6, 30) + rig.text(16, 6, 30);

  rig.press("C-F6");
  rig.answer("93");
  rig.run();
  // The same frame is delivered again, so the chosen datum is the only reason for the rows to
  // differ. The shift is subtracted from the received position, not added.
  deliver(rig, navigation_frame(0));
  const DatumShift s = molodensky_shift(datum_entry(93), received);
  EXPECT_DOUBLE_EQ(rig.v.position.korvane_shown.latitude, received.latitude - s.latitude);
  EXPECT_DOUBLE_EQ(rig.v.position.korvane_shown.longitude, received.longitude - s.longitude);
  EXPECT_DOUBLE_EQ(rig.v.position.korvane_shown.height, received.height - s.height);
  EXPECT_NE(rig.text(14, 6, 30) + rig.text(15, 6, 30) + rig.text(16, 6, 30), wgs84_rows);
}

TEST(DatumShiftApplied, NmeaPositionsAreShownOnTheSelectedDatum) {
  const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  const std::vector<uint8_t> bytes(gga.begin(), gga.end());
  DatumRig rig("-C1KN");
  rig.feed_gps(bytes);
  rig.run();
  // NMEA packs degrees and minutes together: 4807.038 is 48 degrees and 7.038 minutes, or 48.1173
  // degrees.
  const double lat = 48 + 7.038 / 60, lon = 11 + 31.0 / 60;
  EXPECT_NEAR(rig.v.nmea.solution.signed_latitude, lat, 1e-9);
  // The height used is the antenna height plus the geoidal separation, 545.4 + 46.9 = 592.3 m, and
  // the shift below is taken at that height too.
  EXPECT_NEAR(rig.v.position.received.height, 545.4 + 46.9, 1e-9);

  rig.press("C-F6");
  rig.answer("28");
  rig.run();
  rig.feed_gps(bytes);
  rig.run();
  const DatumShift s = molodensky_shift(datum_entry(28), {lat * kDeg, lon * kDeg, 545.4 + 46.9});
  // Here the solution itself carries the shifted angles, in degrees, so the shift in radians is
  // divided by kDeg first.
  EXPECT_NEAR(rig.v.nmea.solution.signed_latitude, lat - s.latitude / kDeg, 1e-9);
  EXPECT_NEAR(rig.v.nmea.solution.signed_longitude, lon - s.longitude / kDeg, 1e-9);
  // Without this check a shift of zero would let the comparisons above pass with no datum applied.
  EXPECT_NE(s.latitude, 0.0);
}

// In TALVEX binary the receiver's own datum numbers are kept across runs; the same number in a
// KORVANE protocol, where it would index the datum table, falls back.
TEST(DatumSettings, TalvexReceiverDatumNumbersAreKeptOnlyInTalvexBinary) {
  struct Case {
    const char* type;
    unsigned datum;
    unsigned kept;
  };
  // The numbers accepted for type 4 are not one unbroken range: 188 and 304 are kept, but 250
  // between them becomes 0. Types 0 and 2 refuse 188 and 302, which shows that the protocol
  // decides and not the number alone.
  for (const Case& c : {Case{"4", 188, 188}, Case{"4", 304, 304}, Case{"4", 250, 0},
                        Case{"0", 188, 0}, Case{"2", 302, 0}}) {
    Rig rig;
    rig.write_file("vestor.cfg", std::string("DATA TYPE ") + c.type + "\nDATUM NUMBER " +
                                     std::to_string(c.datum) +
                                     "\nUTC OFFSET 7\nSPD UNITS 0\n"
                                     "COLORS 10 15 0 14 15 10\nLAT 1.0 LON 2.0 ALT 3.0\n"
                                     "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 "
                                     "HDOP 6.0 VDOP 6.0");
    rig.start();
    EXPECT_EQ(rig.v.config.datum, c.kept) << "DATA TYPE " << c.type << ", datum " << c.datum;
  }
}
