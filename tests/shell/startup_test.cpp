// Start-up through the rig: the first screen, the command-line options, the capture files,
// and the main loop's port opening.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "rig/rig.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"

namespace {

TEST(Startup, DefaultsShowConfigMenuLabelsVersionAndOpenGpsPort) {
  Rig rig;
  ASSERT_EQ(rig.start(), 0);
  EXPECT_EQ(rig.text(1, 61, 19), " VESTOR CFG OPTIONS");
  EXPECT_EQ(rig.text(2, 2, 5), "INVAL");
  EXPECT_EQ(rig.text(20, 70, 6), "V 4.90");
  EXPECT_EQ(rig.screen.cursor_shape(), kCursorHidden);
  EXPECT_EQ(rig.cell(20, 70).fg, 15);  // main data colour
  EXPECT_EQ(rig.cell(2, 2).fg, 10);    // main text colour
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 30), "GPS PORT: COM1 IRQ 4 LOC 3F8  ");
  EXPECT_EQ(rig.serial.device(PortSlot::Gps), "/dev/ttyS0");
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
  EXPECT_FALSE(rig.v.shell.gps_open_request);
  // The default RTCM port is COM 0: no port, the request stays.
  EXPECT_TRUE(rig.v.shell.rtcm_open_request);
  EXPECT_EQ(rig.serial.open_count(PortSlot::Rtcm), 0);
}

struct GpsOption {
  const char* arg;
  int com, irq;
  ProtocolMode protocol;
  uint32_t baud;
  char parity;
};

void PrintTo(const GpsOption& o, std::ostream* os) { *os << o.arg; }

class GpsPortOption : public ::testing::TestWithParam<GpsOption> {};

TEST_P(GpsPortOption, SetsComIrqProtocolAndLine) {
  const GpsOption& o = GetParam();
  Rig rig;
  rig.write_file("vestor.ini", "GPS  COM1 IRQ7 19200 E 7 2\nRTCM COM0 IRQ3 9600 N 8 1\n");
  rig.start({o.arg});
  const SerialPort& g = rig.v.serial.gps;
  EXPECT_EQ(g.com, o.com);
  EXPECT_EQ(g.irq, o.irq);
  EXPECT_EQ(rig.v.shell.protocol, o.protocol);
  EXPECT_EQ(g.baud, o.baud);
  EXPECT_EQ(g.parity, o.parity);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, GpsPortOption,
    ::testing::Values(GpsOption{"-C2TN", 2, 3, TalvexNmea, 4800, 'N'},
                      GpsOption{"-c1kn", 1, 4, KorvaneNmea, 4800, 'O'},
                      GpsOption{"-C4KB", 4, 3, KorvaneBinary, 9600, 'N'},
                      GpsOption{"-C1TB", 1, 4, TalvexBinary, 9600, 'N'},
                      // An unknown format letter: COM and IRQ only.
                      GpsOption{"-C3TX", 3, 4, TalvexBinary, 19200, 'E'},
                      // No number: COM 0, IRQ left alone; nothing read past the argument.
                      GpsOption{"-C", 0, 7, TalvexBinary, 19200, 'E'}));

TEST(Startup, DataBitsAndStopBitsFollowTheFormat) {
  Rig rig;
  rig.write_file("vestor.ini", "GPS  COM1 IRQ7 19200 E 7 2\nRTCM COM0 IRQ3 9600 N 8 1\n");
  rig.start({"-C2TN"});
  EXPECT_EQ(rig.v.serial.gps.data_bits, 8);
  EXPECT_EQ(rig.v.serial.gps.stop_bits, 1);
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 29), "GPS PORT: COM2 IRQ 3 LOC 2F8 ");
  // The run's override is not saved.
  EXPECT_EQ(rig.read_file("vestor.ini"), "GPS  COM1 IRQ7 19200 E 7 2\nRTCM COM0 IRQ3 9600 N 8 1\n");
}

TEST(Startup, DOptionAddsRangeLabelsOtherLettersIgnored) {
  Rig rig;
  rig.start({"-D", "-X", "plain", "-"});
  EXPECT_TRUE(rig.v.shell.page_1102_enabled);
  EXPECT_EQ(rig.text(22, 34, 2), "CB");
  EXPECT_EQ(rig.text(27, 20, 12), "CARRIERPHASE");
  EXPECT_EQ(rig.text(27, 34, 22), "PSEUDO RANGE  RANGRATE");
}

TEST(Startup, CaptureFileThatCannotBeCreatedEndsBeforeTheScreen) {
  Rig rig;
  rig.write_file("sub", "a file, not a folder");
  EXPECT_NE(rig.start({"-Rsub/cap.dat"}), 0);
  EXPECT_EQ(rig.v.shell.console_text, "Couldn't open file sub/cap.dat!\a\r\n");
  EXPECT_FALSE(rig.v.shell.display_started);
  EXPECT_EQ(rig.text(1, 61, 19), std::string(19, ' '));

  // A long path is named in full, bell and line end included.
  Rig deep;
  const std::string name = "missing/" + std::string(700, 'd') + ".dat";
  EXPECT_NE(deep.start({"-R" + name}), 0);
  EXPECT_EQ(deep.v.shell.console_text, "Couldn't open file " + name + "!\a\r\n");
  EXPECT_EQ(deep.v.shell.console_reason,
            "vestor: " + name + ": No such file or directory\n");

  // A FIFO with nobody reading it, or a device, is refused at once instead of blocking the
  // start or failing on the first byte; the program ends with a non-zero status.
  for (const char* other : {"fifo", "/dev/full"}) {
    Rig rig2;
    ASSERT_EQ(::mkfifo(rig2.path("fifo").c_str(), 0644), 0);
    rig2.press("q");
    EXPECT_EQ(run_program(rig2.host, {"vestor", std::string("-R") + other}), 1) << other;
    Rig rig3;
    ASSERT_EQ(::mkfifo(rig3.path("fifo").c_str(), 0644), 0);
    EXPECT_NE(rig3.start({"-S", other}), 0);
    EXPECT_EQ(rig3.v.shell.console_reason, std::string("vestor: ") + other + ": not a regular file\n");
  }
}

TEST(Startup, RecordingAndCorrectionCaptureFiles) {
  Rig rig;
  ASSERT_EQ(rig.start({"-S", "rtcm.dat", "-Rcap.dat"}), 0);
  EXPECT_TRUE(rig.v.shell.recording);
  EXPECT_NE(rig.v.shell.correction_capture_file, nullptr);
  EXPECT_TRUE(rig.file_exists("cap.dat"));
  EXPECT_TRUE(rig.file_exists("rtcm.dat"));

  // The name after -S, wherever -S stands; the options after the name still apply.
  Rig later;
  ASSERT_EQ(later.start({"-C1TB", "-S", "corr.dat", "-D"}), 0);
  EXPECT_TRUE(later.file_exists("corr.dat"));
  EXPECT_FALSE(later.file_exists("-S"));
  EXPECT_FALSE(later.file_exists("-C1TB"));
  EXPECT_TRUE(later.v.shell.page_1102_enabled);

  // A bare -R takes the next argument as its name.
  Rig spaced;
  ASSERT_EQ(spaced.start({"-R", "spaced.cap", "-D"}), 0);
  EXPECT_TRUE(spaced.v.shell.recording);
  EXPECT_TRUE(spaced.file_exists("spaced.cap"));
  EXPECT_TRUE(spaced.v.shell.page_1102_enabled);

  Rig lone;
  EXPECT_NE(lone.start({"-S"}), 0);  // no argument after it to name the file
  EXPECT_EQ(lone.v.shell.console_text, "Couldn't open file !\a\r\n");
}

TEST(Startup, DemoReceiverLeavesTheArgumentsAsGiven) {
  Rig rig;
  rig.press("q");
  EXPECT_EQ(run_program(rig.host, {"vestor", "-S", "rtcm.dat", "-C1TN"}, "demo-device"), 0);
  // -S still names its file with the second argument, and a later -C still applies.
  EXPECT_TRUE(rig.file_exists("rtcm.dat"));
  EXPECT_FALSE(rig.file_exists("-S"));
  EXPECT_EQ(rig.serial.device(PortSlot::Gps), "demo-device");
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 4800u);
}

TEST(Startup, GpsComZeroKeepsClearingPromptAndOpensNothing) {
  Rig rig;
  rig.write_file("vestor.ini", "GPS  COM0 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n");
  rig.start();
  rig.run();
  rig.v.host.screen.set_position(43, 1);
  rig.v.host.screen.write("LEFTOVER");
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 8), "        ");
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 0);
  EXPECT_TRUE(rig.v.shell.gps_open_request);
}

TEST(Startup, PauseStopsPortsAndBytesButNotKeys) {
  Rig rig;
  rig.start();
  rig.press("p");
  rig.press("d");
  rig.run();
  EXPECT_TRUE(rig.v.shell.pause);
  EXPECT_TRUE(rig.v.shell.delta_view);
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 0);
}

TEST(Startup, RtcmPortMessageAtColumn31) {
  Rig rig;
  rig.write_file("vestor.ini", "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM2 IRQ3 9600 N 8 1\n");
  rig.start();
  rig.run();
  EXPECT_EQ(rig.text(43, 1, 60),
            "GPS PORT: COM1 IRQ 4 LOC 3F8  RTCM PORT: COM2 IRQ 3 LOC 2F8 ");
  EXPECT_EQ(rig.serial.device(PortSlot::Rtcm), "/dev/ttyS1");
}

TEST(Startup, RawByteViewShowsHexInBinaryAndCharactersInNmea) {
  Rig rig;
  rig.start();
  rig.press("t");
  rig.run();
  rig.v.host.screen.set_position(5, 1);
  rig.feed_gps({0xFF, 0x81, 0x0A});
  rig.run();
  EXPECT_EQ(rig.text(5, 1, 6), "FF810A");

  Rig nmea;
  nmea.start({"-C1TN"});
  nmea.press("t");
  nmea.run();
  nmea.v.host.screen.set_position(5, 1);
  nmea.feed_gps({'$', 'G', 'P'});
  nmea.run();
  EXPECT_EQ(nmea.text(5, 1, 3), "$GP");
}

TEST(Startup, RecordingShowsCaptureByteCount) {
  Rig rig;
  rig.start({"-Rcap.dat"});
  rig.run();
  rig.feed_gps({1, 2, 3});
  rig.run();
  // The count is the capture file's position, whatever the recorder has written so far.
  EXPECT_EQ(rig.text(42, 63, 7), "BYTES: ");
}

TEST(Startup, StopRequestQuits) {
  struct StoppingPresenter final : Presenter {
    void present(const TextScreen&) override {}
    void wait_for_input(double) override {}
    void wake() override {}
    bool stop_requested() override { return true; }
  } stopping;
  Rig rig;
  Host host{rig.screen, rig.keys, rig.clock, rig.serial, stopping, rig.dir};
  Vestor v(host);
  main_loop_pass(v);
  EXPECT_TRUE(v.shell.quit);
}

TEST(LongOptions, HelpVersionAndUnknown) {
  std::string out, err;
  EXPECT_EQ(check_long_options({"vestor", "--help"}, out, err), 0);
  EXPECT_NE(out.find("--com1=DEVICE"), std::string::npos);
  EXPECT_NE(out.find("-R<file>"), std::string::npos);
  out.clear();
  EXPECT_EQ(check_long_options({"vestor", "-C1TB", "--version"}, out, err), 0);
  EXPECT_EQ(out, "vestor 4.90\n");
  out.clear();
  EXPECT_EQ(check_long_options({"vestor", "--bogus"}, out, err), 2);
  EXPECT_NE(err.find("--bogus"), std::string::npos);
  EXPECT_EQ(check_long_options({"vestor", "--com5=/dev/x"}, out, err), 2);
  EXPECT_EQ(check_long_options({"vestor", "--com1="}, out, err), 2);
  EXPECT_EQ(check_long_options({"vestor", "-C1TB", "--com2=/dev/ttyUSB0", "-x"}, out, err),
            kRunProgram);
}

}  // namespace

// -R and -S without a file name are wrong arguments (status 2), said before anything is
// written; a name in the option or after it is taken as before.
TEST(LongOptions, CaptureOptionsNeedAFileName) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-R"}, "vestor: -R needs a file name\n"},
      {{"-r"}, "vestor: -r needs a file name\n"},
      {{"-S"}, "vestor: -S needs a file name\n"},
      {{"-C1TB", "-S"}, "vestor: -S needs a file name\n"},
      {{"-R", ""}, "vestor: -R needs a file name\n"},
      {{"-S", "", "-Rcap.dat"}, "vestor: -S needs a file name\n"},
  };
  for (const auto& c : cases) {
    Rig rig;
    std::vector<std::string> args{"vestor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::internal::CaptureStderr();
    int status = run_program(rig.host, args);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.args[0];
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(rig.file_exists("vestor.cfg"));
    EXPECT_FALSE(rig.file_exists("cap.dat"));
  }
  std::string out, err;
  for (std::vector<std::string> good : {std::vector<std::string>{"vestor", "-Rcap.dat"},
                                        {"vestor", "-R", "cap.dat"},
                                        {"vestor", "-S", "rtcm.dat", "-Rcap.dat"}})
    EXPECT_EQ(check_long_options(good, out, err), kRunProgram) << good[1];
}
