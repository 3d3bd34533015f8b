// The flash upload on a real serial device (a pseudo-terminal): the line runs at 38,400 baud
// through termios while the receiver answers, and is back at its configured speed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include <filesystem>

#include "binproto/frame_checksum.h"
#include "control/flash_upload.h"
#include "host/key_map.h"
#include "host/pty_pair.h"
#include "rig/real_serial_program.h"
#include "serial/uart.h"

TEST(FlashLineSpeed, TheDeviceRunsAt38400DuringTheUploadAndAtItsRateAfter) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  RealSerialProgram p;
  std::string dir = (std::filesystem::temp_directory_path() / "vestor-flash-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  p.host.work_dir = dir;
  if (std::FILE* f = std::fopen((dir + "/one.xfb").c_str(), "wb")) {
    // The init block of one block of 2 x (1 + 5) bytes, then the block.
    std::fwrite("\xFF\x99\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00" "ABCDEFGHIJKL", 1, 24, f);
    std::fclose(f);
  }
  p.v.serial.com_device[1] = pty.path;
  open_gps_port(p.v);
  for (const char* k : {"s", "Enter", "o", "n", "e", ".", "x", "f", "b", "Enter"}) {
    auto key = std::string_view(k).size() == 1 ? key_for_char(static_cast<unsigned char>(k[0]))
                                               : key_from_name(k);
    ASSERT_TRUE(key);
    p.keys.push(*key, true);  // typed once the questions are asked
  }

  std::vector<speed_t> speeds;
  std::vector<uint8_t> received;
  int stage = 0;  // 0: the init block is due, 1: the block, 2: done
  auto status = [&](uint16_t s) { pty.send(encode_binary_frame(1180, 0, std::vector<uint16_t>{s})); };
  p.presenter.on_wait = [&](double seconds) {
    p.clock.advance(seconds);
    termios t{};
    if (::tcgetattr(pty.slave, &t) == 0) speeds.push_back(cfgetospeed(&t));
    if (stage == 2) {
      // The answers are on their way through the device's reader: the program's clock runs no
      // faster than the real one while it waits for them.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    // The loader asks for the block once the init block is in, and ends once the block is.
    const size_t due = 12u * static_cast<size_t>(stage + 1);
    std::vector<uint8_t> got = pty.receive(due - received.size(), 0.05);
    received.insert(received.end(), got.begin(), got.end());
    if (received.size() < due) return;
    if (stage == 0) status(4);
    if (stage == 1) {
      status(0);
      status(6);
    }
    ++stage;
  };
  flash_upload(p.v);

  EXPECT_EQ(std::string(received.begin(), received.end()), std::string("\xFF\x99\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00" "ABCDEFGHIJKL", 24));
  ASSERT_FALSE(speeds.empty());
  for (speed_t s : speeds) EXPECT_EQ(s, static_cast<speed_t>(B38400));
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
  EXPECT_EQ(p.screen.row_text(42).substr(0, 33), "MSG 1180: STATUS: UPLOAD COMPLETE");
  close_gps_port(p.v);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
