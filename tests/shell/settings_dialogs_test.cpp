// The program settings dialogs through the rig: keys and answers in, the two settings files
// (byte for byte), the ports and the prompt line out.
#include <gtest/gtest.h>

#include "display/nav_test_frames.h"
#include "korvane/korvane_frames.h"
#include "rig/dialog_rig.h"

namespace {

// Closes every expected vestor.ini after the GPS and RTCM lines. Files are compared whole, so the
// final newline counts.
const std::string kDeviceLines =
    "COM1 /dev/ttyS0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\nFTST CONFIRM A55A\n";
// The first line, "DATA TYPE 4", is exactly 11 characters long. The tests swap it with substr(11),
// which keeps the newline and everything after it, so a change to that line's length breaks those
// expectations.
const std::string kCfgHead = "DATA TYPE 4\nDATUM NUMBER 0\nUTC OFFSET 0\nSPD UNITS 0\n"
                             "COLORS 10 15 0 14 15 10\n";
const std::string kDefaultPosition = "LAT 51.477928 LON -0.001454 ALT 45.900000\n";
// No newline at the end: vestor.cfg is expected to stop right after the VDOP value.
const std::string kDefaultFilters =
    "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.000000 HDOP 6.000000 VDOP 6.000000";

}  // namespace

TEST(SettingsDialogs, EachDialogSavesItsFile) {
  // The answers are given in the order the dialog asks, and an empty string keeps the value on
  // offer. At least one answer is required, because the trace message reads answers[0].
  struct Case {
    const char* protocol;
    const char* key;
    std::vector<std::string> answers;
    const char* file;
    std::string expected;
  };
  const std::string binary_head = kCfgHead;
  const std::string korvane_head = "DATA TYPE 0" + kCfgHead.substr(11);
  const std::string nmea_head = "DATA TYPE 8" + kCfgHead.substr(11);
  // The filter prompts differ by protocol, so equal positions mean different fields. After the
  // satellite count, -C1TB takes the hexadecimal status mask ("ff" becomes 00FF), -C1KB takes
  // HDOP, PDOP, VDOP and FOM, and -C1TN takes HDOP and quality. In the port dialogs, the Y or N
  // after the GPS answers decides whether the RTCM port is asked for too.
  const Case cases[] = {
      {"-C1TB", "M-F1", {"2", "19200", "e", "7", "2", "N"}, "vestor.ini",
       "GPS  COM2 IRQ3 19200 E 7 2\nRTCM COM0 IRQ3 9600 N 8 1\n" + kDeviceLines},
      {"-C1TB", "M-F1", {"3", "", "", "", "", "Y", "4", "4800", "o", "8", "1"}, "vestor.ini",
       "GPS  COM3 IRQ4 9600 N 8 1\nRTCM COM4 IRQ3 4800 O 8 1\n" + kDeviceLines},
      {"-C1TB", "M-F1", {"3", "4800", "Esc"}, "vestor.ini",
       "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n" + kDeviceLines},
      {"-C1TB", "M-i", {"7", "y", "9"}, "vestor.ini",
       "GPS  COM1 IRQ7 9600 N 8 1\nRTCM COM0 IRQ9 9600 N 8 1\n" + kDeviceLines},
      {"-C1TB", "M-i", {"", "N"}, "vestor.ini",
       "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n" + kDeviceLines},
      {"-C1TB", "M-F3", {"N", "-33.5", "151.25", "12.5"}, "vestor.cfg",
       binary_head + "LAT -33.500000 LON 151.250000 ALT 12.500000\n" + kDefaultFilters},
      {"-C1TB", "M-F3", {"n", "-33.5", "151.25", "Esc"}, "vestor.cfg",
       binary_head + kDefaultPosition + kDefaultFilters},
      {"-C1TB", "f", {"4", "ff"}, "vestor.cfg",
       binary_head + kDefaultPosition +
           "FILTERS STATMASK 00FF FOM 5 QUALITY 1 SATS 4 PDOP 6.000000 HDOP 6.000000 VDOP 6.000000"},
      {"-C1KB", "f", {"5", "2.5", "3", "4.25", "7"}, "vestor.cfg",
       korvane_head + kDefaultPosition +
           "FILTERS STATMASK FFFF FOM 7 QUALITY 1 SATS 5 PDOP 3.000000 HDOP 2.500000 VDOP 4.250000"},
      {"-C1TN", "f", {"6", "1.5", "0"}, "vestor.cfg",
       nmea_head + kDefaultPosition +
           "FILTERS STATMASK FFFF FOM 5 QUALITY 0 SATS 6 PDOP 6.000000 HDOP 1.500000 VDOP 6.000000"},
      // Cancelled: nothing is saved (the protocol of the command line is this run's only).
      {"-C1TN", "f", {"6", "1.5", "Esc"}, "vestor.cfg",
       binary_head + kDefaultPosition + kDefaultFilters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + c.key + " " + c.answers[0]);
    // A new rig for each case: the expected texts start from the defaults, so a setting saved by
    // one case must not reach the next.
    DialogRig rig(c.protocol);
    rig.dialog(c.key, c.answers);
    EXPECT_EQ(rig.read_file(c.file), c.expected);
  }
}

TEST(SettingsDialogs, LabPortsReopenThePortsAndTheComNumberSetsTheIrq) {
  DialogRig rig;
  // IRQ 5 is not the one COM1 or COM2 brings, so the 3 expected after choosing COM2 can only come
  // from the COM number.
  rig.dialog("M-i", {"5", "N"});
  EXPECT_EQ(rig.v.serial.gps.irq, 5);
  rig.dialog("M-F1", {"2", "4800", "N", "8", "1", "N"});
  EXPECT_EQ(rig.v.serial.gps.irq, 3);
  EXPECT_TRUE(rig.v.serial.gps.open);
  EXPECT_EQ(rig.v.serial.gps.baud, 4800u);
  EXPECT_EQ(rig.text(43, 1, 30), "GPS PORT: COM2 IRQ 3 LOC 2F8  ");

  // Cancelled: the answers already given stay in memory, the port stays closed.
  rig.dialog("M-F1", {"1", "Esc"});
  EXPECT_EQ(rig.v.serial.gps.com, 1);
  EXPECT_EQ(rig.v.serial.gps.irq, 4);
  EXPECT_FALSE(rig.v.serial.gps.open);
  // The file still holds the last completed dialog, COM2 at 4800, while memory already says COM1.
  EXPECT_NE(rig.read_file("vestor.ini").find("GPS  COM2 IRQ3 4800"), std::string::npos);
}

TEST(SettingsDialogs, IrqOutsideTheControllersIsRefused) {
  DialogRig rig;
  rig.dialog("M-i", {"16"});
  EXPECT_EQ(rig.text(43, 1, 78), prompt_line_text("IRQ 16 IS IN USE BY ANOTHER DEVICE.  SETTING UNCHANGED"));
  EXPECT_EQ(rig.v.serial.gps.irq, 4);
  // The old IRQ 4 is kept, yet the port is not opened again after the refusal.
  EXPECT_FALSE(rig.v.serial.gps.open);
}

TEST(SettingsDialogs, ReferencePositionFromTheCurrentFix) {
  // Its position, 33.5 south and 151.25 east, is far from the default reference, so a latitude or
  // longitude taken over by mistake would show.
  const std::string gga = "$GPGGA,123519,3330.000,S,15115.000,E,1,08,0.9,545.4,M,46.9,M,,*5A\r\n";
  struct Case {
    const char* protocol;
    std::vector<uint8_t> fix;
    std::string position;
  };
  const Case cases[] = {
      {"-C1TB", frame_1000().bytes(), "LAT -33.500140 LON 151.249978 ALT 12345.670000\n"},
      {"-C1KB", navigation_frame(0).bytes(), "LAT -28.647890 LON 143.239449 ALT 12.500000\n"},
      // The height only, above the ellipsoid: 545.4 m above the geoid, which lies 46.9 m up.
      {"-C1TN", {gga.begin(), gga.end()}, "LAT 51.477928 LON -0.001454 ALT 592.300000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    DialogRig rig(c.protocol);
    // The fix has to be fed and processed before the dialog opens, since "Y" takes the position
    // from it instead of asking for coordinates.
    rig.feed_gps(c.fix);
    rig.run();
    rig.dialog("M-F3", {"Y"});
    std::string cfg = rig.read_file("vestor.cfg");
    // Searches for the position line alone, as the DATA TYPE line differs between the protocols.
    EXPECT_NE(cfg.find(c.position), std::string::npos) << cfg;
  }
}

TEST(SettingsDialogs, ReferencePositionReadsTheSavedFileFirst) {
  DialogRig rig;
  rig.v.config.reference_height = 999.0;  // not saved: the file's value comes back
  // Esc at the height prompt means nothing is saved, so the 45.9 must have been read when the
  // dialog opened.
  rig.dialog("M-F3", {"N", "", "", "Esc"});
  EXPECT_DOUBLE_EQ(rig.v.config.reference_height, 45.9);
}

TEST(SettingsDialogs, InitialisationScriptLeavesTalvexNmeaAt4800) {
  DialogRig rig;
  // The two bytes after the line end are not text and show that the script is sent unaltered. A
  // zero byte here would cut the string short.
  const std::string script = "$PTQXIPRO,0,XNMEA*00\r\n\x01\xFF";
  rig.write_file("QV02.INI", script);
  rig.press("C-M-g");
  rig.run();
  std::vector<uint8_t> once(script.begin(), script.end());
  std::vector<uint8_t> thrice;
  // The script is expected three times in a row with nothing between the copies.
  for (int k = 0; k < 3; ++k) thrice.insert(thrice.end(), once.begin(), once.end());
  EXPECT_EQ(rig.take_sent_gps(), thrice);
  EXPECT_EQ(rig.v.shell.protocol, TalvexNmea);
  EXPECT_EQ(rig.v.serial.gps.baud, 4800u);
  EXPECT_EQ(rig.text(43, 1, 22), "RECEIVER INITIALIZED! ");
  EXPECT_EQ(rig.read_file("vestor.ini"),
            "GPS  COM1 IRQ4 4800 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n" + kDeviceLines);
  // Unlike a protocol given on the command line, this switch is saved: type 4 becomes 8.
  EXPECT_EQ(rig.read_file("vestor.cfg"),
            "DATA TYPE 8" + kCfgHead.substr(11) + kDefaultPosition + kDefaultFilters);

  // Only in TALVEX binary; and a missing script changes nothing.
  rig.press("C-M-g");
  // The protocol is now TalvexNmea, so the same key sends nothing. The check relies on the earlier
  // take having emptied the sent bytes.
  rig.run();
  EXPECT_TRUE(rig.take_sent_gps().empty());
  DialogRig missing;
  missing.press("C-M-g");
  missing.run();
  EXPECT_EQ(missing.text(43, 1, 23), "COULDN'T OPEN QV02.INI!");
  EXPECT_EQ(missing.v.shell.protocol, TalvexBinary);
}
