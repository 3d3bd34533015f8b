// The network side in the program: the source options and "vestor.ini" (the password kept
// only when asked, the file then owner-only), the prompt and second prompt lines that never
// show the password, and the rover's position sent to a mount point every 10 seconds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "display/nav_test_frames.h"
#include "korvane/korvane_frames.h"
#include "net/gga_sentence.h"
#include "shell/command_line.h"
#include "shown/current_fix.h"

namespace {

constexpr const char* kSource = "--rtcm=ntrip://joe:Pa55word@caster.example:2102/MNT";

mode_t file_mode(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

}  // namespace

TEST(NetworkOptions, PasswordIsKeptInTheSettingsOnlyWhenAsked) {
  Rig plain;
  ASSERT_EQ(plain.start({kSource}), 0);
  std::string ini = plain.read_file("vestor.ini");
  EXPECT_NE(ini.find("RTCM SOURCE ntrip://joe@caster.example:2102/MNT\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Pa55word"), std::string::npos);

  Rig kept;
  ASSERT_EQ(kept.start({kSource, "--save-password", "--ntrip-version=1"}), 0);
  ini = kept.read_file("vestor.ini");
  EXPECT_NE(ini.find("RTCM SOURCE ntrip://joe:Pa55word@caster.example:2102/MNT\n"),
            std::string::npos) << ini;
  EXPECT_NE(ini.find("NTRIP VERSION 1\n"), std::string::npos);
  EXPECT_EQ(file_mode(kept.path("vestor.ini")), 0600u);

  // A later run reads the source and keeps keeping the password.
  Rig later;
  later.write_file("vestor.ini", ini);
  ASSERT_EQ(later.start(), 0);
  EXPECT_EQ(later.v.net.rtcm_source.password, "Pa55word");
  EXPECT_EQ(later.v.net.ntrip_version, 1);
  EXPECT_EQ(later.read_file("vestor.ini"), ini);

  // Going back to the serial port drops the source line.
  Rig serial;
  serial.write_file("vestor.ini", ini);
  ASSERT_EQ(serial.start({"--rtcm=COM3"}), 0);
  EXPECT_EQ(serial.v.serial.rtcm.com, 3);
  EXPECT_EQ(serial.v.serial.rtcm.irq, 4);
  EXPECT_EQ(serial.read_file("vestor.ini").find("Pa55word"), std::string::npos);
}

TEST(NetworkOptions, PasswordFromTheEnvironment) {
  ::setenv("VESTOR_NTRIP_PASSWORD", "fromenv", 1);
  Rig rig;
  ASSERT_EQ(rig.start({"--rtcm=ntrip://joe@caster/MNT"}), 0);
  ::unsetenv("VESTOR_NTRIP_PASSWORD");
  EXPECT_EQ(rig.v.net.rtcm_source.password, "fromenv");
  EXPECT_EQ(rig.read_file("vestor.ini").find("fromenv"), std::string::npos);
}

TEST(NetworkOptions, AnyPasswordReachesTheCasterAndSurvivesTheSave) {
  // Taken from the environment as it stands ("%41" is no 'A' there), kept as read all the way
  // to the connection, and stored so that the next run reads the same source.
  const std::string password = "p/w@x:%41";
  ::setenv("VESTOR_NTRIP_PASSWORD", password.c_str(), 1);
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB", "--rtcm=ntrip://joe@caster/MNT", "--save-password"}), 0);
  ::unsetenv("VESTOR_NTRIP_PASSWORD");
  rig.run();
  const NetworkSourceSettings& opened = rig.serial.source(PortSlot::Rtcm);
  EXPECT_EQ(opened.url.kind, SourceKind::Ntrip);
  EXPECT_EQ(opened.url.password, password);
  EXPECT_EQ(opened.url.host, "caster");
  std::string ini = rig.read_file("vestor.ini");
  EXPECT_NE(ini.find("RTCM SOURCE ntrip://joe:p%2Fw%40x%3A%2541@caster:2101/MNT\n"),
            std::string::npos) << ini;

  Rig later;
  later.write_file("vestor.ini", ini);
  ASSERT_EQ(later.start({"-C1TB"}), 0);
  later.run();
  EXPECT_EQ(later.serial.source(PortSlot::Rtcm).url, opened.url);
  EXPECT_EQ(later.dump().find("p/w"), std::string::npos) << later.dump();

  // A control character in the variable is refused with a message, not sent to the caster.
  ::setenv("VESTOR_NTRIP_PASSWORD", "pass\nword", 1);
  std::string out, err;
  EXPECT_EQ(check_long_options({"vestor", "--rtcm=ntrip://joe@caster/MNT"}, out, err), 2);
  ::unsetenv("VESTOR_NTRIP_PASSWORD");
  EXPECT_EQ(err, "vestor: --rtcm: VESTOR_NTRIP_PASSWORD may not hold control characters\n");
}

TEST(NetworkOptions, BadOptionsEndTheProgramWithoutRepeatingThePassword) {
  for (const char* arg : {"--rtcm=ntrip://joe:Pa55word@caster", "--rtcm=COM9",
                          "--ntrip-version=3", "--share=udp://1", "--share=tcp://"}) {
    SCOPED_TRACE(arg);
    std::string out, err;
    EXPECT_EQ(check_long_options({"vestor", arg}, out, err), 2);
    EXPECT_TRUE(err.starts_with("vestor: --")) << err;
    EXPECT_EQ(err.find("Pa55word"), std::string::npos) << err;
  }
  std::string out, err;
  EXPECT_EQ(check_long_options({"vestor", kSource, "--save-password", "--share=pty",
                                "--share-commands", "--ntrip-version=2"},
                               out, err),
            kRunProgram) << err;
}

TEST(NetworkOptions, ScreenNamesTheSourceWithoutThePassword) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB", kSource}), 0);
  rig.run();
  EXPECT_EQ(rig.serial.device(PortSlot::Rtcm), "ntrip://joe:Pa55word@caster.example:2102/MNT");
  EXPECT_EQ(rig.text(43, 31, 41), "RTCM: ntrip://joe@caster.example:2102/MNT");

  rig.serial.set_missing(PortSlot::Rtcm, true, "Connection refused; retry in 4 s");
  rig.run();
  EXPECT_EQ(rig.row(42).substr(0, 62),
            "RTCM caster.example:2102/MNT: Connection refused; retry in 4 s");
  EXPECT_EQ(rig.dump().find("Pa55word"), std::string::npos) << rig.dump();
}

TEST(NetworkOptions, PositionGoesToTheMountPointEveryTenSeconds) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB", kSource}), 0);
  rig.run();
  EXPECT_TRUE(rig.serial.take_sent(PortSlot::Rtcm).empty()) << "no fix yet";

  deliver(rig, handle_talvex_1000, frame_1000());
  rig.run();
  std::vector<uint8_t> sent = rig.serial.take_sent(PortSlot::Rtcm);
  std::string sentence(sent.begin(), sent.end());
  EXPECT_TRUE(sentence.starts_with("$GPGGA,140509.00,3330.00842,S,15114.99868,E,2,07,1.0,"
                                   "12345.7,M,-29.6,M,,*"))
      << sentence;
  EXPECT_EQ(sentence, gga_sentence(current_fix(rig.v)));

  rig.clock.advance(9.0);
  rig.run();
  EXPECT_TRUE(rig.serial.take_sent(PortSlot::Rtcm).empty());
  rig.clock.advance(1.5);
  rig.run();
  EXPECT_EQ(rig.serial.take_sent(PortSlot::Rtcm), sent);

  // A KORVANE solution is the current fix as well.
  Rig korvane;
  ASSERT_EQ(korvane.start({"-C1KB", kSource}), 0);
  korvane.run();
  deliver(korvane, navigation_frame(0));
  korvane.run();
  sent = korvane.serial.take_sent(PortSlot::Rtcm);
  EXPECT_TRUE(std::string(sent.begin(), sent.end())
                  .starts_with("$GPGGA,123456.00,2838.87339,S,14314.36693,E,1,06,1.5,12.5,M,"
                               "0.0,M,,*"))
      << std::string(sent.begin(), sent.end());

  // So is an NMEA receiver's GGA.
  Rig nmea;
  ASSERT_EQ(nmea.start({"-C1TN", kSource}), 0);
  nmea.run();
  std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  nmea.feed_gps({gga.begin(), gga.end()});
  nmea.run();
  sent = nmea.serial.take_sent(PortSlot::Rtcm);
  EXPECT_TRUE(std::string(sent.begin(), sent.end())
                  .starts_with("$GPGGA,123519.00,4807.03800,N,01131.00000,E,1,08,0.9,545.4,M,"
                               "46.9,M,,*"))
      << std::string(sent.begin(), sent.end());

  // A raw TCP stream is no caster: it is told nothing.
  Rig raw;
  ASSERT_EQ(raw.start({"-C1TB", "--rtcm=tcp://base:5000"}), 0);
  raw.run();
  deliver(raw, handle_talvex_1000, frame_1000());
  raw.clock.advance(11);
  raw.run();
  EXPECT_TRUE(raw.serial.take_sent(PortSlot::Rtcm).empty());
}
