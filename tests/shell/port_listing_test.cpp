// vestor --list-ports: each device with the COM numbers "vestor.ini" maps to it (by its
// stable name or its ttyUSB name alike), its state and stable name, then the COM mapping.
#include "shell/port_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "host/fake_dev_folder.h"
#include "rig/rig.h"

namespace {

// Splitting on runs of blanks drops the column padding, so a table row compares by content alone.
// A blank line gives an empty vector, which is how the `{}` row below matches.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// getline drops the newline and adds no empty element for a final one, so `back()` is the last
// printed line. Blank lines in between are kept as empty strings.
std::vector<std::string> lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(PortListing, ShowsComNumbersStatesAndStableNames) {
  Rig rig;
  FakeDevFolder dev(rig.dir);
  ASSERT_TRUE(dev.hold_acm0());
  // COM1 is mapped by stable name and COM2 by device path, yet both must turn up in the COM column
  // of their device. COM4 names a device that has no row in the table.
  const std::string ini = "GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\nCOM1 " +
                          dev.stable(FakeDevFolder::kGpsName) + "\nCOM2 " +
                          dev.path("ttyACM0") + "\nCOM3 " + dev.path("ttyUSB2") + "\nCOM4 " +
                          dev.path("ttyS7") + "\n";
  rig.write_file("vestor.ini", ini);

  std::vector<std::string> out = lines(port_listing(rig.v, dev.root));

  using Words = std::vector<std::string>;
  // Rows are lists of words, so "no answer" and "(not present)" take two elements. The order
  // matters too: ttyUSB2 comes before ttyUSB10, which a plain text sort would reverse.
  const std::vector<Words> expected = {
      {"DEVICE", "COM", "STATE", "STABLE", "NAME"},
      {dev.path("ttyUSB0"), "COM1", "free", dev.stable(FakeDevFolder::kGpsName)},
      {dev.path("ttyUSB2"), "COM3", "no", "answer", "-"},
      {dev.path("ttyUSB10"), "-", "no", "answer", "-"},
      {dev.path("ttyACM0"), "COM2", "held", dev.stable(FakeDevFolder::kTimingName)},
      {dev.path("ttyS1"), "-", "free", "-"},
      {},
      {"COM", "numbers", "in", "vestor.ini:"},
      {"COM1", dev.stable(FakeDevFolder::kGpsName)},
      {"COM2", dev.path("ttyACM0")},
      {"COM3", dev.path("ttyUSB2"), "(not", "present)"},
      {"COM4", dev.path("ttyS7"), "(not", "present)"},
  };
  // Stops the test before `out[i]` could read past the end. The 12 expected rows need at least two
  // more lines after them, the last being the hint.
  ASSERT_GE(out.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(words(out[i]), expected[i]) << out[i];
  // The columns line up under the heading.
  EXPECT_EQ(out[1].find("COM1"), out[0].find("COM"));
  EXPECT_EQ(out[4].find("held"), out[0].find("STATE"));
  // The hint names the stable name of the receiver found.
  EXPECT_EQ(out.back(), "  vestor --com1=" + dev.stable(FakeDevFolder::kGpsName));
  EXPECT_EQ(rig.read_file("vestor.ini"), ini);
}

TEST(PortListing, WithoutSettingsFileShowsTheDefaultsAndWritesNothing) {
  Rig rig;
  std::string out = port_listing(rig.v, rig.dir + "/no-devices");
  EXPECT_NE(out.find("No serial devices found in " + rig.dir + "/no-devices.\n"),
            std::string::npos);
  EXPECT_NE(out.find("COM numbers (defaults; no vestor.ini here):\n  COM1  /dev/ttyS0"),
            std::string::npos)
      << out;
  // With no device found there is no stable name to offer, so the hint shows the literal NAME.
  EXPECT_NE(out.find("  vestor --com1=/dev/serial/by-id/NAME\n"), std::string::npos);
  EXPECT_FALSE(rig.file_exists("vestor.ini"));
}

// The installed program: the option, its folder for tests, exit status 0 and no settings
// file left behind.
TEST(PortListing, TheProgramListsAndExitsWithZero) {
  Rig rig;
  FakeDevFolder dev(rig.dir);
  // The program runs inside the rig's folder, so a settings file it wrote there would be seen by
  // the check at the end. Its error output is merged in to appear in the failure message.
  std::string command = "cd '" + rig.dir + "' && '" VESTOR_BINARY "' --list-ports='" +
                        dev.root + "' 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // The pipe has been read to its end by now. pclose waits for the program and returns its wait
  // status, where 0 means a normal exit with code 0.
  int status = ::pclose(p);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find(dev.stable(FakeDevFolder::kGpsName)), std::string::npos) << out;
  EXPECT_FALSE(rig.file_exists("vestor.ini"));
}

}  // namespace
