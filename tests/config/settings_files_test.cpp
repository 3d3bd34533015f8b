// The two settings files: defaults written when missing or unreadable, what a partial read
// keeps, and files the program writes reading back unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/settings_files.h"
#include "rig/file_size_limit.h"
#include "rig/rig.h"
#include "shell/colour_keys.h"

namespace {

// On a row of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole string is erased and "" comes back. Blanks at the front stay, so a message that starts in
// the wrong column still fails a comparison.
std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const std::string kDefaultIni =
    "GPS  COM1 IRQ4 9600 N 8 1\n"
    "RTCM COM0 IRQ3 9600 N 8 1\n"
    "COM1 /dev/ttyS0\n"
    "COM2 /dev/ttyS1\n"
    "COM3 /dev/ttyS2\n"
    "COM4 /dev/ttyS3\n"
    "FTST CONFIRM A55A\n";

// The rig's machine keeps UTC: the UTC offset starts at 0.
const std::string kDefaultCfg =
    "DATA TYPE 4\nDATUM NUMBER 0\nUTC OFFSET 0\nSPD UNITS 0\n"
    "COLORS 10 15 0 14 15 10\nLAT 51.477928 LON -0.001454 ALT 45.900000\n"
    "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.000000 HDOP 6.000000 VDOP 6.000000";

// Each value differs from its default above, so a setting that silently fell back would show. The
// numbers are spelled the way the program writes them (six decimals, a four-digit mask, no newline
// at the end), because tests compare this text with a saved file byte for byte.
const std::string kCustomCfg =
    "DATA TYPE 8\nDATUM NUMBER 12\nUTC OFFSET -5\nSPD UNITS 2\n"
    "COLORS 1 2 3 4 5 6\nLAT 40.000001 LON -105.250000 ALT 1650.125000\n"
    "FILTERS STATMASK 00A5 FOM 4 QUALITY 2 SATS 5 PDOP 3.500000 HDOP 2.250000 VDOP 9.000000";

TEST(SettingsFiles, MissingFilesAreCreatedWithDefaults) {
  Rig rig;
  rig.start();
  EXPECT_EQ(rig.read_file("vestor.cfg"), kDefaultCfg);
  EXPECT_EQ(rig.read_file("vestor.ini"), kDefaultIni);
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
  EXPECT_EQ(rig.v.serial.rtcm.com, 0);
}

// Without a settings file that parses, the UTC offset is the machine's own in whole hours: the
// hours added to local time to give UTC. A file that parses keeps its own.
TEST(SettingsFiles, UtcOffsetStartsAsTheMachinesOwn) {
  const struct {
    double east_hours;  // the zone's offset east of Greenwich
    // The zone's offset with its sign turned, rounded to the nearest hour with halves going away
    // from zero: 5.5 gives -6 and -9.5 gives 10, while 12.75 gives -13 and -3.25 gives 3.
    int offset;
  } zones[] = {
      {0.0, 0}, {-5.0, 5}, {1.0, -1}, {8.0, -8}, {5.5, -6}, {-9.5, 10}, {12.75, -13}, {-3.25, 3},
  };
  for (const auto& z : zones) {
    // The second text has a valid first line but lacks the rest, which is enough for the whole
    // file to be refused and the machine's offset used.
    for (const char* cfg : {"", "DATA TYPE 4\n"}) {  // missing, then not parsing
      Rig rig;
      // The clock has to be in place before start(), which works out the offset. FakeClock takes
      // the zone in seconds, hence the factor 3600.
      rig.clock = FakeClock(1.0e9, z.east_hours * 3600.0);
      if (*cfg != '\0') rig.write_file("vestor.cfg", cfg);
      rig.start();
      EXPECT_EQ(rig.v.config.utc_offset, z.offset) << z.east_hours << " " << *cfg;
      // The newline closes the number, so a wanted -1 is not found inside -13.
      EXPECT_NE(rig.read_file("vestor.cfg").find("UTC OFFSET " + std::to_string(z.offset) + "\n"),
                std::string::npos);
    }
  }
  Rig rig;
  // This clock alone would give -3; the -5 expected below can come from the file and nowhere else.
  rig.clock = FakeClock(1.0e9, 3.0 * 3600.0);
  rig.write_file("vestor.cfg", kCustomCfg);
  rig.start();
  EXPECT_EQ(rig.v.config.utc_offset, -5);
}

TEST(SettingsFiles, WrittenFilesReadBackUnchanged) {
  Rig rig;
  rig.write_file("vestor.cfg", kCustomCfg);
  const std::string ini =
      "GPS  COM3 IRQ5 115200 E 7 2\nRTCM COM2 IRQ3 4800 O 8 1\n"
      "COM1 /dev/ttyUSB0\nCOM2 /dev/ttyS1\nCOM3 /dev/pts/7\nCOM4 /dev/ttyS3\nFTST CONFIRM 1F2E\n";
  rig.write_file("vestor.ini", ini);
  rig.start();
  const ConfigState& c = rig.v.config;
  EXPECT_EQ(rig.v.shell.protocol, TalvexNmea);
  EXPECT_EQ(c.datum, 12);
  EXPECT_EQ(c.utc_offset, -5);
  // The sixth number of the COLORS line, so a shifted or short read of the six would show here.
  EXPECT_EQ(c.colours.menu_background, 6);
  EXPECT_DOUBLE_EQ(c.reference_height, 1650.125);
  EXPECT_EQ(c.filter.statmask, 0x00A5);
  EXPECT_FLOAT_EQ(c.filter.hdop, 2.25f);
  EXPECT_EQ(rig.v.serial.gps.baud, 115200u);
  EXPECT_EQ(rig.v.serial.gps.parity, 'E');
  // com_device is indexed by the COM number itself: element 3 is the COM3 line.
  EXPECT_EQ(rig.v.serial.com_device[3], "/dev/pts/7");
  EXPECT_EQ(rig.v.serial.factory_test_confirmation, 0x1F2E);

  // Nothing is changed between reading and saving, so any difference in the files comes from
  // parsing or formatting.
  save_main_settings(rig.v);
  save_port_settings(rig.v);
  EXPECT_EQ(rig.read_file("vestor.cfg"), kCustomCfg);
  EXPECT_EQ(rig.read_file("vestor.ini"), ini);
}

// Runs of blanks, blanks before a name and empty lines are accepted among the first four items.
// The reals may also have fewer decimals than the program writes, and a final newline does no
// harm.
TEST(SettingsFiles, LayoutOfFirstItemsMayVary) {
  Rig rig;
  rig.write_file("vestor.cfg",
                 "DATA TYPE   2\n\n  DATUM NUMBER 3\n\nUTC OFFSET 1\n SPD UNITS   1\n"
                 "COLORS 10 15 0 14 15 10\nLAT 1.0 LON 2.0 ALT 3.0\n"
                 "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.0 HDOP 6.0 VDOP 6.0\n");
  rig.start();
  EXPECT_EQ(rig.v.shell.protocol, KorvaneNmea);
  EXPECT_EQ(rig.v.config.datum, 3);
  EXPECT_EQ(rig.v.config.speed_units, 1);
  EXPECT_DOUBLE_EQ(rig.v.config.reference_latitude, 1.0);
}

// Two file values map to one protocol, so this setting does not read back unchanged: a file with 1
// is saved with 0.
TEST(SettingsFiles, ProtocolZeroOrOneIsKorvaneBinaryAndSavesAsZero) {
  for (const char* type : {"0", "1"}) {
    Rig rig;
    std::string cfg = kDefaultCfg;
    // 11 is the length of "DATA TYPE 4"; the newline after it stays, and the check on the saved
    // file counts it as its 12th character.
    cfg.replace(cfg.find("DATA TYPE 4"), 11, std::string("DATA TYPE ") + type);
    rig.write_file("vestor.cfg", cfg);
    rig.start();
    EXPECT_EQ(rig.v.shell.protocol, KorvaneBinary) << type;
    save_main_settings(rig.v);
    EXPECT_EQ(rig.read_file("vestor.cfg").substr(0, 12), "DATA TYPE 0\n") << type;
  }
}

// Unreadable "vestor.cfg" files: everything but the filter thresholds returns to the
// defaults, the file is kept as "vestor.cfg.bad" and rewritten, and row 42 says so.
struct BadCfg {
  const char* name;
  std::string content;
  SolutionFilter kept;  // the thresholds after the read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCfg's namespace.
// Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const BadCfg& c, std::ostream* os) { *os << c.name; }

class BadMainSettings : public ::testing::TestWithParam<BadCfg> {};

TEST_P(BadMainSettings, AreReplacedByDefaults) {
  Rig rig;
  rig.write_file("vestor.cfg", GetParam().content);
  rig.start();
  const ConfigState& c = rig.v.config;
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
  EXPECT_EQ(c.datum, 0);
  EXPECT_EQ(c.colours.main_text, 10);
  EXPECT_DOUBLE_EQ(c.reference_latitude, kDefaultReferenceLatitude);
  // Thresholds are stored as they are read and are not rolled back when the file is refused.
  // FiltersCutShort stops at QUALITY, so mask 00A5 and FOM 4 are kept while SATS and PDOP stay at
  // 3 and 6.0. UnknownProtocol has a whole FILTERS line, so its SATS 5 and PDOP 3.5 survive too.
  const SolutionFilter& want = GetParam().kept;
  EXPECT_EQ(c.filter.statmask, want.statmask);
  EXPECT_EQ(c.filter.fom, want.fom);
  EXPECT_EQ(c.filter.sats, want.sats);
  EXPECT_FLOAT_EQ(c.filter.pdop, want.pdop);
  std::string written = rig.read_file("vestor.cfg");
  // The comparison stops before FILTERS because that line is rewritten with the kept thresholds,
  // which differ from case to case.
  EXPECT_EQ(written.substr(0, written.find("FILTERS")), kDefaultCfg.substr(0, kDefaultCfg.find("FILTERS")));
  EXPECT_EQ(rig.read_file("vestor.cfg.bad"), GetParam().content);
  EXPECT_EQ(trimmed(rig.row(42)),
            "vestor.cfg UNREADABLE: DEFAULTS USED, OLD FILE KEPT AS vestor.cfg.bad");
}

// Quality, HDOP and VDOP keep SolutionFilter's defaults here, whatever the case's file says; the
// test above does not compare them.
SolutionFilter filter(uint16_t statmask, int16_t fom, int16_t sats, float pdop) {
  SolutionFilter f;
  f.statmask = statmask;
  f.fom = fom;
  f.sats = sats;
  f.pdop = pdop;
  return f;
}

// The names become parts of test names, so they must be unique and hold no blanks or punctuation.
// Binary needs its explicit length, 3 bytes + 12 = 15, or the string would end at the zero byte.
// Its literal is split because the D and A of DATA would otherwise be read as further hex digits
// of \x00.
INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, BadMainSettings,
    ::testing::Values(
        BadCfg{"Empty", "", SolutionFilter{}},
        BadCfg{"NoFiltersLine", kCustomCfg.substr(0, kCustomCfg.find("FILTERS")), SolutionFilter{}},
        BadCfg{"FiltersCutShort",
               kCustomCfg.substr(0, kCustomCfg.find("QUALITY")) + "QUALITY x",
               filter(0x00A5, 4, 3, 6.0f)},
        BadCfg{"ColoursShort",
               "DATA TYPE 8\nDATUM NUMBER 1\nUTC OFFSET 7\nSPD UNITS 0\nCOLORS 1 2 3\n",
               SolutionFilter{}},
        BadCfg{"UnknownProtocol",
               "DATA TYPE 3\n" + kCustomCfg.substr(kCustomCfg.find("DATUM")),
               filter(0x00A5, 4, 5, 3.5f)},
        BadCfg{"Binary", std::string("\xFF\x81\x00" "DATA TYPE 4\n", 15), SolutionFilter{}},
        // Larger than any settings file: not read at all, so no threshold is taken from it.
        BadCfg{"Huge", kCustomCfg + std::string(kSettingsFileLimit, ' '), SolutionFilter{}}),
    [](const auto& p) { return std::string(p.param.name); });

// The RTCM line lacks its stop bits. The GPS line is complete, yet it is dropped as well: COM2 at
// 4800 becomes COM1 at 9600.
TEST(SettingsFiles, RtcmLineOfFiveItemsResetsBothPorts) {
  Rig rig;
  rig.write_file("vestor.ini", "GPS  COM2 IRQ3 4800 O 8 1\nRTCM COM2 IRQ3 9600 N 8\nCOM1 /dev/ttyUSB0\n");
  rig.start();
  EXPECT_EQ(rig.v.serial.gps.com, 1);
  EXPECT_EQ(rig.v.serial.gps.baud, 9600u);
  EXPECT_EQ(rig.v.serial.rtcm.com, 0);
  // The device lines are not part of the port lines' check and survive the rewrite.
  EXPECT_EQ(rig.read_file("vestor.ini"),
            "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"
            "COM1 /dev/ttyUSB0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\n"
            "FTST CONFIRM A55A\n");
}

TEST(SettingsFiles, FileThatCannotBeCreatedLeavesSettingsInMemory) {
  Rig rig;
  // Set before start(), which reads and creates the files there. The missing folder is not
  // created, and the start goes on with the defaults.
  rig.host.work_dir = rig.dir + "/no-such-folder";
  rig.start();
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
  EXPECT_EQ(rig.v.serial.gps.com, 1);
  EXPECT_FALSE(rig.file_exists("no-such-folder/vestor.cfg"));
}

TEST(SettingsFiles, DeviceOptionIsKeptWithoutTheRunsPortOverride) {
  Rig rig;
  // Of the two options, the device mapping is saved and the port choice is not: the GPS line below
  // still says COM1.
  rig.start({"-C2TN", "--com1=/dev/ttyUSB0"});
  EXPECT_EQ(rig.v.serial.com_device[1], "/dev/ttyUSB0");
  EXPECT_EQ(rig.read_file("vestor.ini"),
            "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"
            "COM1 /dev/ttyUSB0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\n"
            "FTST CONFIRM A55A\n");

  Rig next;
  next.write_file("vestor.ini", rig.read_file("vestor.ini"));
  // Started without options, so the device can come from the file alone: the GPS line names COM1,
  // and the COM1 line names /dev/ttyUSB0.
  next.start();
  EXPECT_EQ(next.v.serial.com_device[1], "/dev/ttyUSB0");
  next.run();
  EXPECT_EQ(next.serial.device(PortSlot::Gps), "/dev/ttyUSB0");
}

TEST(SettingsFiles, BothFilesUnreadableAreKeptAndNamedTogether) {
  Rig rig;
  rig.write_file("vestor.cfg", "garbage");
  rig.write_file("vestor.ini", "GPS COM1");
  rig.start();
  EXPECT_EQ(rig.read_file("vestor.cfg.bad"), "garbage");
  EXPECT_EQ(rig.read_file("vestor.ini.bad"), "GPS COM1");
  EXPECT_EQ(rig.read_file("vestor.ini"), kDefaultIni);
  EXPECT_EQ(trimmed(rig.row(42)),
            "vestor.cfg AND vestor.ini UNREADABLE: DEFAULTS USED, KEPT AS .bad FILES");
}

TEST(SettingsFiles, PathThatIsNotAFileGivesDefaultsForTheRunAndIsLeftAlone) {
  Rig rig;
  ASSERT_EQ(::mkdir(rig.path("vestor.cfg").c_str(), 0755), 0);
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(rig.path("vestor.ini").c_str(), 0644), 0);  // must not block the start
  rig.start();
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
  EXPECT_EQ(rig.v.serial.gps.com, 1);
  // Both messages share row 42 and the text is cut after 78 characters, in the middle of the
  // second DEFAULTS.
  EXPECT_EQ(trimmed(rig.row(42)),
            "vestor.cfg IS NOT A FILE: DEFAULTS FOR THIS RUN; vestor.ini IS NOT A FILE: DEF");
  // Unlike an unreadable file, something that is not a regular file is not renamed out of the way.
  EXPECT_FALSE(rig.file_exists("vestor.cfg.bad"));
  // A setting changed from the keyboard is not written over it either.
  rig.run();
  rig.press("M-F4");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(43)), "vestor.cfg NOT SAVED: IT COULD NOT BE READ");
  struct stat st{};
  ASSERT_EQ(::stat(rig.path("vestor.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}


TEST(SettingsFiles, SaveThatFailsLeavesTheOldFileWholeAndSaysSo) {
  Rig rig;
  rig.write_file("vestor.cfg", kCustomCfg);
  rig.start();
  rig.run();
  {
    // The limit lasts as long as this block. The key press is acted on in run(), so that call must
    // be inside it, and the later save outside.
    FileSizeLimit full(16);  // a few bytes of the new file fit, the rest do not
    rig.press("M-F4");
    rig.run();
  }
  EXPECT_EQ(rig.read_file("vestor.cfg"), kCustomCfg);
  EXPECT_FALSE(rig.file_exists("vestor.cfg.tmp"));
  EXPECT_EQ(rig.text(43, 1, 31), "vestor.cfg NOT SAVED: DISK FULL");
  // The next save that can be made holds the change.
  rig.press("M-F4");
  rig.run();
  // Two presses took the third colour from 3 to 5, so the step whose save failed was kept in
  // memory and reached the disk with the second.
  EXPECT_NE(rig.read_file("vestor.cfg").find("COLORS 1 2 5 4 5 6"), std::string::npos)
      << rig.read_file("vestor.cfg");
}

// The program that starts first holds the folder, so the order of the two start() calls matters,
// and both rigs must be alive together.
TEST(SettingsFiles, SecondProgramInTheFolderReadsButNeverWrites) {
  Rig first;
  first.write_file("vestor.cfg", kCustomCfg);
  first.start();
  Rig second;
  second.host.work_dir = first.dir;
  second.start({"--com1=/dev/ttyUSB7"});  // a device mapping it would otherwise save
  EXPECT_EQ(second.v.shell.protocol, TalvexNmea);  // the settings are read
  EXPECT_EQ(trimmed(second.row(42)), "SETTINGS READ-ONLY: ANOTHER VESTOR USES THIS FOLDER");
  second.run();
  second.press("M-F4");
  second.run();
  EXPECT_EQ(trimmed(second.row(43)), "vestor.cfg NOT SAVED: FOLDER IN USE BY ANOTHER VESTOR");
  EXPECT_EQ(first.read_file("vestor.cfg"), kCustomCfg);
  // The refusal also covers the save made during start(): the device option applies to the second
  // program's run without reaching the shared file.
  EXPECT_EQ(first.read_file("vestor.ini").find("ttyUSB7"), std::string::npos);
  // Its own first run holds the folder: its changes are saved.
  first.run();
  first.press("M-F4");
  first.run();
  EXPECT_NE(first.read_file("vestor.cfg"), kCustomCfg);
}

TEST(SettingsFiles, FolderIsFreeAgainOnceTheProgramEnds) {
  Rig rig;
  {
    // The inner block destroys this rig before the other one starts, which gives up its hold on
    // the folder. The files it created are readable defaults, so row 42 has nothing to report and
    // stays blank.
    Rig earlier;
    earlier.host.work_dir = rig.dir;
    earlier.start();
  }
  rig.start();
  EXPECT_FALSE(rig.v.settings_files.read_only);
  EXPECT_EQ(rig.row(42), std::string(80, ' '));
}

}  // namespace
