// The whole serial link of a program on pseudo-terminals: COM1 mapped to a pty, bytes in
// through the reader and the GPS ring, bytes out through send_byte, a capture file of both,
// and a device that is unplugged and replugged under the same link.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include <filesystem>

#include "host/pty_pair.h"
#include "rig/real_serial_program.h"
#include "serial/capture_recording.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

// Missing devices are tried again every 50 ms, so an unplug and replug takes little time.
struct PtyProgram : RealSerialProgram {
  std::string dir;

  PtyProgram() : RealSerialProgram(0.05) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestor-link-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
  }
  ~PtyProgram() {
    stop_recording(v);
    close_gps_port(v);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Takes bytes from the GPS ring until `count` came (each arrival wakes the presenter).
  std::vector<uint8_t> take(size_t count) {
    std::vector<uint8_t> out;
    presenter.wait_until([&] {
      for (int b; (b = gps_ring_get(v)) >= 0;) out.push_back(static_cast<uint8_t>(b));
      return out.size() >= count;
    });
    return out;
  }

  std::string file(const std::string& name) const {
    std::string out;
    if (std::FILE* f = std::fopen((dir + "/" + name).c_str(), "rb")) {
      for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
      std::fclose(f);
    }
    return out;
  }
};

}  // namespace

TEST(PtyLink, BytesArriveInOrderAndSentBytesComeOut) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  PtyProgram p;
  p.v.serial.com_device[1] = pty.path;
  open_gps_port(p.v);
  ASSERT_TRUE(p.serial.answering(PortSlot::Gps));

  std::vector<uint8_t> in = counting_bytes(6000);  // less than the ring holds
  pty.send(in);
  EXPECT_EQ(p.take(in.size()), in);

  std::vector<uint8_t> out = {0xFF, 0x81, 0x00, 0x0A, 0x0D};
  for (uint8_t b : out) EXPECT_EQ(send_byte(p.v, b), b);
  EXPECT_EQ(pty.receive(out.size()), out);
}

TEST(PtyLink, CaptureFileHoldsBothDirectionsInHandlingOrder) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  PtyProgram p;
  p.v.serial.com_device[1] = pty.path;
  open_gps_port(p.v);
  std::FILE* capture = std::fopen((p.dir + "/run.cap").c_str(), "wb");
  ASSERT_NE(capture, nullptr);
  start_recording(p.v, capture);

  // Received bytes reach the file from the reader alone, with the main loop doing nothing,
  // as while it waits in a prompt.
  pty.send(counting_bytes(1000));
  ASSERT_TRUE(p.presenter.wait_until([&] { return std::ftell(capture) == 1000; }));
  EXPECT_EQ(p.take(1000).size(), 1000u);

  std::string expected;
  for (uint8_t b : counting_bytes(1000)) expected.push_back(static_cast<char>(b));
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> answer = {static_cast<uint8_t>(0xA0 + round), 0x00, 0x0D};
    pty.send(answer);
    ASSERT_EQ(p.take(answer.size()), answer);
    expected.append(answer.begin(), answer.end());
    uint8_t command = static_cast<uint8_t>(round);
    ASSERT_EQ(send_byte(p.v, command), command);
    expected.push_back(static_cast<char>(command));
  }
  EXPECT_EQ(pty.receive(20).size(), 20u);
  stop_recording(p.v);
  EXPECT_EQ(p.file("run.cap"), expected);
}

TEST(PtyLink, UnpluggedAndRepluggedResumesReceptionByItself) {
  PtyProgram p;
  std::string link = p.dir + "/gps-receiver";
  auto first = std::make_unique<PtyPair>();
  ASSERT_TRUE(first->ok());
  std::filesystem::create_symlink(first->path, link);
  p.v.serial.com_device[1] = link;
  open_gps_port(p.v);
  first->send({1, 2});
  EXPECT_EQ(p.take(2), (std::vector<uint8_t>{1, 2}));

  first->unplug();
  ASSERT_TRUE(p.presenter.wait_until([&] { return !p.serial.answering(PortSlot::Gps); }));
  serial_housekeeping(p.v);
  std::string line = p.screen.text_at(42, 1, 78);
  EXPECT_EQ(line.rfind("GPS PORT COM1 " + link + ": ", 0), 0u) << line;
  EXPECT_EQ(send_byte(p.v, 0x33), -1);
  EXPECT_TRUE(p.v.serial.gps.open);  // the port stays open for the program

  PtyPair second;
  ASSERT_TRUE(second.ok());
  std::filesystem::create_symlink(second.path, link + ".new");
  std::filesystem::rename(link + ".new", link);
  ASSERT_TRUE(p.presenter.wait_until([&] { return p.serial.answering(PortSlot::Gps); }));
  serial_housekeeping(p.v);
  // Back: the line names the device again, without the problem.
  line = p.screen.text_at(42, 1, 78);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "GPS PORT COM1 " + link);
  second.send({3, 4, 5});
  EXPECT_EQ(p.take(3), (std::vector<uint8_t>{3, 4, 5}));
  EXPECT_EQ(send_byte(p.v, 0x34), 0x34);
  EXPECT_EQ(second.receive(1), std::vector<uint8_t>{0x34});
}

// A bench session unplugs and replugs its adapter many times: each time the screen says the
// device went and came back, bytes flow again, and no descriptor is left behind. (Memory over
// such a run is measured in bench/.)
TEST(PtyLink, HundredUnplugCyclesKeepTheDescriptorCount) {
  auto open_descriptors = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  PtyProgram p;
  std::string link = p.dir + "/gps-receiver";
  auto device = std::make_unique<PtyPair>();
  ASSERT_TRUE(device->ok());
  std::filesystem::create_symlink(device->path, link);
  p.v.serial.com_device[1] = link;
  open_gps_port(p.v);
  device->send({0});
  ASSERT_EQ(p.take(1).size(), 1u);
  const size_t descriptors = open_descriptors() - 2;  // less the pair that is unplugged next

  for (int cycle = 0; cycle < 100; ++cycle) {
    SCOPED_TRACE(cycle);
    device->unplug();
    device.reset();
    // Waited for on the reader's wakes (it lets the device go, then opens the new one), not
    // against a time: under load a cycle may take long.
    ASSERT_TRUE(p.presenter.wait_until([&] { return !p.serial.answering(PortSlot::Gps); }));
    serial_housekeeping(p.v);
    std::string line = p.screen.text_at(42, 1, 78);
    ASSERT_EQ(line.rfind("GPS PORT COM1 " + link + ": ", 0), 0u) << line;

    device = std::make_unique<PtyPair>();
    ASSERT_TRUE(device->ok());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device->path, link);
    ASSERT_TRUE(p.presenter.wait_until([&] { return p.serial.answering(PortSlot::Gps); }));
    serial_housekeeping(p.v);
    line = p.screen.text_at(42, 1, 78);
    ASSERT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "GPS PORT COM1 " + link);
    const uint8_t b = static_cast<uint8_t>(cycle);
    device->send({b});
    ASSERT_EQ(p.take(1), std::vector<uint8_t>{b});
  }
  EXPECT_EQ(open_descriptors() - 2, descriptors);
}

TEST(PtyLink, ABaudRateTheDeviceCannotRunIsSaidWithTheSpeedItRunsAt) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  PtyProgram p;
  p.v.serial.com_device[1] = pty.path;
  p.v.serial.gps.baud = 12345;
  open_gps_port(p.v);
  serial_housekeeping(p.v);
  EXPECT_EQ(p.screen.text_at(42, 1, 78).rfind("GPS PORT COM1 " + pty.path +
                                                  ": baud rate 12345 not available, running at 9600",
                                              0),
            0u)
      << p.screen.text_at(42, 1, 78);
  termios t{};
  ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));

  // A standard rate is taken as it is, and the line only names the device.
  p.v.serial.gps.baud = 19200;
  open_gps_port(p.v);
  serial_housekeeping(p.v);
  std::string line = p.screen.text_at(42, 1, 78);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "GPS PORT COM1 " + pty.path);
}
