// The device options and the usage: a pseudo-terminal or another session's terminal given as a
// COM device serves one run and is never saved, and --help shows the mapping in use.
#include <gtest/gtest.h>

#include "host/pty_pair.h"
#include "rig/rig.h"
#include "serial/uart.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"

namespace {

constexpr const char* kDefaultIni =
    "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"
    "COM1 /dev/ttyS0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\nFTST CONFIRM A55A\n";

TEST(DeviceOptions, TemporaryTerminalsServeTheRunButAreNeverSaved) {
  PtyPair shells_terminal;
  ASSERT_TRUE(shells_terminal.ok());
  SessionOnTerminal shell(shells_terminal);
  ASSERT_TRUE(shell.ok());
  PtyPair receiver;
  ASSERT_TRUE(receiver.ok());

  const std::string devices[] = {receiver.path, "/dev/pts/4", shells_terminal.path};
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    Rig rig;
    rig.start({"--com1=" + device, "-C1TB"});
    EXPECT_EQ(rig.read_file("vestor.ini"), kDefaultIni);
    EXPECT_EQ(port_device(rig.v, PortSlot::Gps), device);
    rig.run();
    EXPECT_EQ(rig.serial.device(PortSlot::Gps), device);

    // The next plain run uses the saved device, not the terminal of the earlier run.
    Rig next;
    next.write_file("vestor.ini", rig.read_file("vestor.ini"));
    next.start();
    next.run();
    EXPECT_EQ(next.serial.device(PortSlot::Gps), "/dev/ttyS0");
  }

  // A real device given after a run-only one for the same COM number is kept as before.
  Rig rig;
  rig.start({"--com1=/dev/pts/4", "--com1=/dev/ttyUSB0"});
  EXPECT_EQ(port_device(rig.v, PortSlot::Gps), "/dev/ttyUSB0");
  EXPECT_NE(rig.read_file("vestor.ini").find("COM1 /dev/ttyUSB0\n"), std::string::npos);
}

TEST(DeviceOptions, HelpShowsTheMappingWithoutWritingSettings) {
  Rig rig;
  const std::string ini =
      "GPS  COM2 IRQ3 4800 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n"
      "COM1 /dev/ttyS0\nCOM2 /dev/ttyUSB3\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\n";
  rig.write_file("vestor.ini", ini);
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    testing::internal::CaptureStdout();
    int status = run_program(rig.host, {"vestor", help, "--com1=/dev/pts/9"}, "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("Usage: vestor [options]\n", 0), 0u);
    EXPECT_NE(out.find("  COM1 /dev/pts/9  (this run only)\n  COM2 /dev/ttyUSB3\n  COM3 /dev/ttyS2\n"),
              std::string::npos)
        << out;
  }
  EXPECT_EQ(rig.read_file("vestor.ini"), ini);
  EXPECT_FALSE(rig.file_exists("vestor.cfg"));
  EXPECT_EQ(rig.row(1), std::string(80, ' '));
}

// Every line type the batch extraction takes is named where --help describes --xtract.
TEST(DeviceOptions, UsageNamesEveryExtractionType) {
  const std::string usage = usage_text();
  const auto from = usage.find("  --xtract=");
  ASSERT_NE(from, std::string::npos);
  const std::string entry = usage.substr(from, usage.find("\n  --", from + 1) - from);
  for (const char* type : {"LLA", "PV", "COV", "RNG", "SVD", "RINEX"})
    EXPECT_NE(entry.find(type), std::string::npos) << type << " missing from:\n" << entry;
}

}  // namespace
