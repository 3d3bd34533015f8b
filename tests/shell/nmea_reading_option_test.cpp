// --nmea-relaxed: kept in "vestor.ini" for later runs, said on row 42 at start-up and in the
// settings listing of --help, taken by the batch extraction; a value other than on or off is
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/batch_xtract.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"

namespace {

constexpr const char* kIni =
    "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"
    "COM1 /dev/ttyS0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\n";

bool keeps_relaxed(const Rig& rig) {
  return rig.read_file("vestor.ini").find("\nNMEA RELAXED\n") != std::string::npos;
}

}  // namespace

TEST(NmeaReadingOption, KeptInTheSettingsFileAndSaidAtStartUp) {
  {
    Rig rig;
    ASSERT_EQ(rig.start({"-C1TN", "--nmea-relaxed"}), 0);
    EXPECT_TRUE(rig.v.nmea.relaxed);
    EXPECT_EQ(rig.text(42, 1, 13), "NMEA RELAXED ");
    EXPECT_TRUE(keeps_relaxed(rig));
  }
  {
    Rig rig;  // a later run: the file keeps it
    rig.write_file("vestor.ini", std::string(kIni) + "NMEA RELAXED\nFTST CONFIRM A55A\n");
    ASSERT_EQ(rig.start({"-C1TN"}), 0);
    EXPECT_TRUE(rig.v.nmea.relaxed);
    EXPECT_EQ(rig.text(42, 1, 13), "NMEA RELAXED ");
  }
  {
    Rig rig;
    rig.write_file("vestor.ini", std::string(kIni) + "NMEA RELAXED\nFTST CONFIRM A55A\n");
    ASSERT_EQ(rig.start({"-C1TN", "--nmea-relaxed=off"}), 0);
    EXPECT_FALSE(rig.v.nmea.relaxed);
    EXPECT_EQ(rig.row(42), std::string(80, ' '));
    EXPECT_FALSE(keeps_relaxed(rig));
    EXPECT_NE(rig.read_file("vestor.ini").find("FTST CONFIRM A55A\n"), std::string::npos);
  }
  {
    Rig rig;  // a settings file put aside matters more: its line takes row 42
    rig.write_file("vestor.cfg", "not settings\n");
    ASSERT_EQ(rig.start({"-C1TN", "--nmea-relaxed"}), 0);
    EXPECT_TRUE(rig.v.nmea.relaxed);
    EXPECT_EQ(rig.text(42, 1, 21), "vestor.cfg UNREADABLE");
  }
  {
    Rig rig;  // the default: neither said nor kept
    ASSERT_EQ(rig.start({"-C1TN"}), 0);
    EXPECT_FALSE(rig.v.nmea.relaxed);
    EXPECT_EQ(rig.row(42), std::string(80, ' '));
    EXPECT_FALSE(keeps_relaxed(rig));
  }
}

TEST(NmeaReadingOption, HelpListsItAndABadValueIsRefused) {
  Rig rig;
  rig.write_file("vestor.ini", std::string(kIni) + "NMEA RELAXED\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_program(rig.host, {"vestor", "--help"}, ""), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("  --nmea-relaxed[=off]"), std::string::npos) << out;
  EXPECT_NE(out.find("\nNMEA sentences (kept in vestor.ini): relaxed"), std::string::npos) << out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_program(rig.host, {"vestor", "--help", "--nmea-relaxed=off"}, ""), 0);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nNMEA sentences (kept in vestor.ini): as the receivers send them"),
            std::string::npos)
      << out;
  EXPECT_EQ(rig.read_file("vestor.ini"), std::string(kIni) + "NMEA RELAXED\n");

  std::string text, err;
  EXPECT_EQ(check_long_options({"vestor", "--nmea-relaxed=yes"}, text, err), 2);
  EXPECT_EQ(err, "vestor: --nmea-relaxed=yes: on or off after '='\n");
  err.clear();
  EXPECT_EQ(check_long_options({"vestor", "--nmea-relaxed=on", "--nmea-relaxed"}, text, err),
            kRunProgram);
  EXPECT_EQ(err, "");
}

namespace {

int batch_in(const Rig& rig, std::vector<std::string> args, std::string* err = nullptr) {
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir);
  args.insert(args.begin(), "vestor");
  testing::internal::CaptureStderr();
  int status = run_batch_extraction(args);
  std::string said = testing::internal::GetCapturedStderr();
  if (err != nullptr) *err = said;
  std::filesystem::current_path(before);
  return status;
}

// The LLA lines of a file: those after the header, up to the summary.
int lla_lines(const std::string& file) {
  int lines = 0;
  for (size_t at = file.find('\n'); at != std::string::npos && at + 1 < file.size() &&
                                    file[at + 1] != '\n';
       at = file.find('\n', at + 1))
    ++lines;
  return lines;
}

}  // namespace

TEST(NmeaReadingOption, TheBatchExtractionTakesItFromTheCommandLineOrTheFile) {
  // An LF-only log of three epochs.
  const std::string log =
      "$GPGGA,120000,5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,*52\n"
      "$GPGGA,120001,5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,*53\n"
      "$GPGGA,120002,5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,*50\n";
  Rig rig;
  rig.write_file("log.nmea", log);
  ASSERT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN"}), 0);
  EXPECT_EQ(lla_lines(rig.read_file("LLA.TXT")), 0);
  ASSERT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN", "--nmea-relaxed"}), 0);
  EXPECT_EQ(lla_lines(rig.read_file("LLA.TXT")), 3);
  EXPECT_FALSE(rig.file_exists("vestor.ini")) << "the batch keeps nothing";
  rig.write_file("vestor.ini", std::string(kIni) + "NMEA RELAXED\n");
  ASSERT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN"}), 0);
  EXPECT_EQ(lla_lines(rig.read_file("LLA.TXT")), 3);
  ASSERT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN", "--nmea-relaxed=off"}), 0);
  EXPECT_EQ(lla_lines(rig.read_file("LLA.TXT")), 0);
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "--nmea-relaxed=1"}), 2);
}

// A log whose lines end in LF alone overflows the sentence buffer in the default reading: the
// batch still ends with 0 and an empty extraction, but says so on standard error and names the
// option that reads it; the relaxed reading of the same log says nothing.
TEST(NmeaReadingOption, TheBatchSaysWhenALogOverflowsAndNamesTheOption) {
  std::string log;
  for (int i = 0; i < 30; ++i)
    log += "$GPGGA,120000,5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,*52\n";
  Rig rig;
  rig.write_file("log.nmea", log);
  std::string strict;
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN"}, &strict), 0);
  EXPECT_EQ(lla_lines(rig.read_file("LLA.TXT")), 0);
  EXPECT_NE(strict.find("log.nmea: message buffer overflows: 1;"), std::string::npos) << strict;
  EXPECT_NE(strict.find("--nmea-relaxed"), std::string::npos) << strict;
  std::string relaxed;
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "log.nmea", "-C1TN", "--nmea-relaxed"}, &relaxed), 0);
  EXPECT_EQ(relaxed.find("overflow"), std::string::npos) << relaxed;
}
