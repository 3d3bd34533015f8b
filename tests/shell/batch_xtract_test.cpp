// The batch extraction against the X dialog: the files it writes are those of an interactive
// playback of the same capture, and it fails clearly on what it cannot read or take.
#include "shell/batch_xtract.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/batch_run.h"
#include "sim/capture_generation.h"

namespace {

std::string interactive_extraction(const std::string& capture, const std::string& type,
                                   const std::string& protocol = "-C1TB") {
  Rig rig;
  rig.start({protocol});
  rig.run();
  rig.write_file("cap.dat", capture);
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  rig.press("x");
  if (protocol == "-C1TB") rig.answer(type);  // the others extract positions only
  if (type == "LLA") rig.answer("N");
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
