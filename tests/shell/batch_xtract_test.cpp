// The batch extraction against the X dialog: the files it writes are those of an interactive
// playback of the same capture, and it fails clearly on what it cannot read or take.
#include "shell/batch_xtract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/batch_run.h"
#include "sim/capture_generation.h"
#include "sim/receiver_sim.h"

namespace {

// The interactive route: -D (the 1102 page), R, X, the type (asked in TALVEX binary only) and
// its answers (the sign kept; for SVD every report and no fast extract), the destination, P.
std::string interactive_extraction(const std::string& capture, const std::string& type,
                                   const std::string& protocol = "-C1TB") {
  Rig rig;
  rig.start({protocol, "-D"});
  rig.run();
  rig.write_file("cap.dat", capture);
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.press("x");
  if (protocol == "-C1TB") rig.answer(type);  // the others extract positions only
  if (type == "LLA") rig.answer("N");
  if (type == "SVD") {
    rig.answer("ALL");
    rig.answer("N");
  }
  rig.answer(type + ".TXT");
  rig.run();
  rig.press("p");
  rig.run();
  return rig.read_file(type + ".TXT");
}

}  // namespace

TEST(BatchXtract, WritesTheFilesOfAnInteractivePlayback) {
  std::vector<uint8_t> bytes = generate_capture_bytes(SimOptions{}, 300);
  std::string capture(bytes.begin(), bytes.end());
  Rig rig;
  rig.write_file("cap.dat", capture);
  ASSERT_EQ(batch_in(rig, {"--xtract=lla,COV", "cap.dat", "-C1TB"}), 0);
  for (const char* type : {"LLA", "COV"}) {
    std::string batch = rig.read_file(std::string(type) + ".TXT");
    EXPECT_GT(batch.size(), 1000u) << type;
    EXPECT_EQ(batch, interactive_extraction(capture, type)) << type;
  }
}

// The simulator's output with message 1102 logged every second beside its default messages.
std::string capture_with_1102(double seconds) {
  SimReceiver sim;
  sim_power_on(sim, SimOptions{});
  for (size_t i = 0; i < kSimLoggedMessages.size(); ++i)
    if (kSimLoggedMessages[i] == 1102) sim.logs[i].on = true;
  std::vector<uint8_t> bytes;
  sim_step_to(sim, seconds, bytes);
  return {bytes.begin(), bytes.end()};
}

size_t lines_in(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(BatchXtract, WritesEveryTypeAsTheInteractiveRouteDoesWith1102) {
  const std::string capture = capture_with_1102(240);
  Rig rig;
  rig.write_file("cap.dat", capture);
  ASSERT_EQ(batch_in(rig, {"--xtract=LLA,PV,COV,RNG,SVD", "cap.dat"}), 0);
  for (const char* type : {"LLA", "PV", "COV", "RNG", "SVD"}) {
    std::string batch = rig.read_file(std::string(type) + ".TXT");
    EXPECT_EQ(batch, interactive_extraction(capture, type)) << type;
  }
  // A range line for each of the 240 messages 1102, and a report beyond the header.
  EXPECT_GT(lines_in(rig.read_file("RNG.TXT")), 200u);
  EXPECT_GT(lines_in(rig.read_file("SVD.TXT")), 10u);
}

// The protocols whose frames or sentences the batch takes from the file a message at a time,
// with the LLA lines of their positions.
TEST(BatchXtract, WritesThePositionLinesOfAnInteractivePlaybackInEveryProtocol) {
  struct Case {
    const char* protocol;
    SimFamily family;
    SimFormat format;
  };
  for (const Case& c : {Case{"-C1TN", SimFamily::Talvex, SimFormat::Nmea},
                        Case{"-C1KB", SimFamily::Korvane, SimFormat::Binary},
                        Case{"-C1KN", SimFamily::Korvane, SimFormat::Nmea}}) {
    SimOptions options;
    options.family = c.family;
    options.format = c.format;
    std::vector<uint8_t> bytes = generate_capture_bytes(options, 300);
    std::string capture(bytes.begin(), bytes.end());
    Rig rig;
    rig.write_file("cap.dat", capture);
    ASSERT_EQ(batch_in(rig, {"--xtract=LLA", "cap.dat", c.protocol}), 0) << c.protocol;
    std::string batch = rig.read_file("LLA.TXT");
    EXPECT_GT(batch.size(), 10000u) << c.protocol;
    EXPECT_EQ(batch, interactive_extraction(capture, "LLA", c.protocol)) << c.protocol;
  }
}

TEST(BatchXtract, RefusesWhatItCannotReadOrTake) {
  Rig rig;
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "missing.dat"}), 1);
  EXPECT_FALSE(rig.file_exists("LLA.TXT"));
  rig.write_file("cap.dat", "");
  EXPECT_EQ(batch_in(rig, {"--xtract=XYZ", "cap.dat"}), 2);
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA"}), 2);
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "cap.dat", "-Rrec.dat"}), 2);
  EXPECT_FALSE(rig.file_exists("rec.dat"));
  // An empty capture still gives the file its header and summary.
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "cap.dat"}), 0);
  EXPECT_NE(rig.read_file("LLA.TXT").find("PERCENT NAV:   0.000"), std::string::npos);
}

// A file the disk does not take is a failure, said as such, not an extraction that succeeded.
TEST(BatchXtract, FailsWhenTheDiskTakesNothing) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::vector<uint8_t> bytes = generate_capture_bytes(SimOptions{}, 30);
  Rig rig;
  rig.write_file("cap.dat", std::string(bytes.begin(), bytes.end()));
  std::filesystem::create_symlink("/dev/full", rig.dir + "/LLA.TXT");
  testing::internal::CaptureStderr();
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "cap.dat"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vestor: cannot write LLA.TXT: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// What a run could not extract is said on standard error; only a capture that cannot be read
// is a failure.
TEST(BatchXtract, SaysWhatTheCaptureDidNotHold) {
  std::vector<uint8_t> bytes = generate_capture_bytes(SimOptions{}, 20);  // no 1001, no 1102
  const std::string whole(bytes.begin(), bytes.end());
  Rig rig;
  // The first 20 bytes of a frame of 1000 follow the whole frames.
  rig.write_file("cut.dat", whole + whole.substr(0, 20));
  testing::internal::CaptureStderr();
  EXPECT_EQ(batch_in(rig, {"--xtract=PV,LLA,RNG", "cut.dat"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vestor: PV.TXT: no message 1001 in cut.dat\n"
            "vestor: cut.dat ends inside a frame at byte " + std::to_string(whole.size()) + "\n"
            "vestor: RNG.TXT: no message 1102 in cut.dat\n");

  const std::string zda = "$GPZDA,120000.00,05,01,2027,00,00*66\r\n";
  rig.write_file("cut.nmea", zda + "$GPGGA,1200");
  testing::internal::CaptureStderr();
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "cut.nmea", "-C1TN"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vestor: LLA.TXT: no GGA, GLL or RMC sentence in cut.nmea\n"
            "vestor: cut.nmea ends inside a sentence at byte " + std::to_string(zda.size()) + "\n");

  std::filesystem::create_directory(rig.dir + "/captures");
  testing::internal::CaptureStderr();
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "captures"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vestor: cannot read captures: it is a folder\n");
  rig.write_file("LLA.TXT", "kept");
  EXPECT_EQ(batch_in(rig, {"--xtract=LLA", "/dev/null"}), 1);
  EXPECT_EQ(rig.read_file("LLA.TXT"), "kept");
}
