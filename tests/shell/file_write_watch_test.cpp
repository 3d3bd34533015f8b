// Files that stop taking bytes while the program runs: the capture file, the correction
// capture file and the extraction file end with a message, keep what reached them, and the
// program goes on monitoring.
#include "shell/file_write_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "console/capture_position.h"
#include "rig/file_size_limit.h"
#include "rig/rig.h"
#include "serial/capture_recording.h"
#include "serial/uart.h"
#include "sim/capture_generation.h"

namespace {

std::string prompt(const Rig& rig) { return rig.text(43, 1, 40); }

std::string padded(std::string s, size_t n = 40) {
  s.resize(n, ' ');
  return s;
}

// A stream on the full device, unbuffered, so that the first byte written fails.
std::FILE* full_device() {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (f != nullptr) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}


// A disk that takes no data: every sync of the capture file fails.
int failing_sync(int) {
  errno = EIO;
  return -1;
}

std::vector<uint8_t> counting_bytes(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
  return b;
}

TEST(FileWriteWatch, FullDiskEndsRecordingKeepingWhatReachedTheFile) {
  Rig rig;
  ASSERT_EQ(rig.start({"-Rcap.dat"}), 0);
  rig.run();
  const std::vector<uint8_t> sent = counting_bytes(9000);
  {
    FileSizeLimit limit(5000);
    rig.feed_gps(sent);  // the second buffer's write meets the limit
    rig.run();
  }
  EXPECT_FALSE(rig.v.shell.recording);
  EXPECT_EQ(prompt(rig), padded("RECORDING STOPPED: DISK FULL"));
  EXPECT_EQ(rig.text(42, 63, 12), "BYTES: 5000 ");
  EXPECT_EQ(rig.read_file("cap.dat"), std::string(sent.begin(), sent.begin() + 5000));
  // Monitoring goes on: the received bytes were all taken from the ring.
  EXPECT_EQ(gps_ring_get(rig.v), -1);
}

TEST(FileWriteWatch, DiskThatDoesNotTakeTheDataEndsRecording) {
  Rig rig;
  rig.v.serial.capture.sync.set_call(failing_sync);
  ASSERT_EQ(rig.start({"-Rcap.dat"}), 0);
  rig.run();
  const std::vector<uint8_t> sent = counting_bytes(300);
  rig.feed_gps(sent);
  rig.run();
  present_screen(rig.v);  // the beat hands the bytes on and asks for the sync
  rig.v.serial.capture.sync.finish();  // the sync has failed on its thread by now
  present_screen(rig.v);  // the next beat sees it, and the next pass ends the recording
  rig.run();
  EXPECT_FALSE(rig.v.shell.recording);
  EXPECT_EQ(prompt(rig), padded("RECORDING STOPPED: WRITE ERROR"));
  const std::string kept = rig.read_file("cap.dat");
  ASSERT_GE(kept.size(), sent.size());
  EXPECT_EQ(kept.substr(0, sent.size()), std::string(sent.begin(), sent.end()));
}

TEST(FileWriteWatch, ExtractionThatCannotGrowStopsAndMonitoringGoesOn) {
  Rig rig;
  rig.start();
  rig.run();
  rig.press("x");
  rig.answer("lla");
  rig.answer("n");
  rig.answer("day.txt");
  rig.run();
  ASSERT_TRUE(rig.v.shell.xtract);
  const std::string header = rig.read_file("day.txt");
  const std::vector<uint8_t> receiver = generate_capture_bytes(SimOptions{}, 120);
  {
    FileSizeLimit full(header.size() + 10);  // no solution line fits
    for (size_t at = 0; at < receiver.size(); at += 4096) {
      rig.feed_gps({receiver.begin() + static_cast<long>(at),
                    receiver.begin() + static_cast<long>(std::min(receiver.size(), at + 4096))});
      rig.run();
    }
  }
  // The pipeline keeps the failed write's own errno: a file that may grow no more (EFBIG) is
  // said as a full disk.
  EXPECT_EQ(prompt(rig), padded("XTRACT STOPPED: DISK FULL"));
  EXPECT_EQ(rig.text(40, 63, 14), std::string(14, ' '));  // the status field cleared
  EXPECT_FALSE(rig.v.shell.xtract);
  EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
  EXPECT_EQ(rig.read_file("day.txt").substr(0, header.size()), header);
  uint64_t decoded = 0;
  for (uint32_t n : rig.v.display.talvex) decoded += n;
  EXPECT_GT(decoded, 100u) << "the messages kept being decoded";
}

TEST(FileWriteWatch, EachFileSaysWhyItStopped) {
  struct Case {
    const char* what;
    void (*fail)(Rig&);
    const char* message;
    bool (*still_open)(const Rig&);
  };
  const Case cases[] = {
      {"capture on a full device",
       [](Rig& rig) {
         start_recording(rig.v, full_device());
         rig.feed_gps({0x55});
       },
       "RECORDING STOPPED: DISK FULL", [](const Rig& r) { return r.v.shell.recording; }},
      {"sent byte on a full device",
       [](Rig& rig) {
         start_recording(rig.v, full_device());
         send_byte(rig.v, 0x57);
       },
       "RECORDING STOPPED: DISK FULL", [](const Rig& r) { return r.v.shell.recording; }},
      {"capture removed from its folder",
       [](Rig& rig) {
         start_recording(rig.v, std::fopen(rig.path("gone.cap").c_str(), "wb"));
         ::unlink(rig.path("gone.cap").c_str());
         rig.clock.advance(kFileRemovalCheckSeconds);
       },
       "RECORDING STOPPED: FILE REMOVED", [](const Rig& r) { return r.v.shell.recording; }},
      {"correction capture on a full device",
       [](Rig& rig) {
         rig.v.shell.correction_capture_file = full_device();
         rig.v.serial.rtcm.com = 2;
         open_rtcm_port(rig.v);
         rig.feed_rtcm({0x66});
         EXPECT_EQ(rtcm_ring_get(rig.v), 0x66);
       },
       "CORRECTION RECORDING STOPPED: DISK FULL",
       [](const Rig& r) { return r.v.shell.correction_capture_file != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.start();
    rig.run();
    c.fail(rig);
    rig.run();
    EXPECT_EQ(prompt(rig), padded(c.message));
    EXPECT_FALSE(c.still_open(rig));
    EXPECT_GE(rig.screen.bell_count(), 2);
    // Monitoring goes on.
    rig.feed_gps({0x01});
    rig.run();
    EXPECT_EQ(gps_ring_get(rig.v), -1);
  }
}

}  // namespace
