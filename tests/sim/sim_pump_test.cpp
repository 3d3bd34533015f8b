// The simulator in real time on a pseudo-terminal, as the program meets it: open the slave
// path like a serial device, read frames, send a query and get its answer.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "sim/demo.h"
#include "sim_frames.h"

namespace {

// Reads from `fd` until `done` says so or `seconds` have passed.
template <typename Done>
std::vector<uint8_t> read_until(int fd, double seconds, Done done) {
  std::vector<uint8_t> got;
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done(got) && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    uint8_t buf[1024];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) got.insert(got.end(), buf, buf + n);
  }
  return got;
}

}  // namespace

TEST(SimPump, DemoReceiverServesItsPseudoTerminal) {
  DemoReceiver demo;
  SimOptions o = demo_sim_options();
  o.speed = 20.0;
  std::string path = start_demo_receiver(demo, o);
  ASSERT_FALSE(path.empty());
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);

  auto navs = [](const std::vector<uint8_t>& b) {
    return frames_numbered(read_all_frames(b), 1000).size();
  };
  std::vector<uint8_t> got = read_until(fd, 10.0, [&](auto& b) { return navs(b) >= 8; });
  EXPECT_GE(navs(got), 8u);

  std::vector<uint8_t> query = command(1011, 0x0F00);
  ASSERT_EQ(write(fd, query.data(), query.size()), static_cast<ssize_t>(query.size()));
  auto answered = [](const std::vector<uint8_t>& b) {
    for (const ReadFrame& f : read_all_frames(b))
      if (f.number == 1011 && f.flags == kFlagsAck) return true;
    return false;
  };
  got = read_until(fd, 10.0, answered);
  EXPECT_TRUE(answered(got));
  close(fd);
  stop_demo_receiver(demo);
  EXPECT_TRUE(demo.pty.slave_path.empty());
}

TEST(SimPump, OutputNobodyReadsIsDiscardedNotQueued) {
  // Nobody opens the slave for a long simulated while; a late reader gets fresh seconds.
  DemoReceiver demo;
  SimOptions o = demo_sim_options();
  o.speed = 200.0;
  std::string path = start_demo_receiver(demo, o);
  ASSERT_FALSE(path.empty());
  usleep(500 * 1000);  // about 100 simulated seconds, far more than the terminal buffers
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> got = read_until(fd, 5.0, [](auto& b) {
    return frames_numbered(read_all_frames(b), 1000).size() >= 3;
  });
  std::vector<ReadFrame> nav = frames_numbered(read_all_frames(got), 1000);
  ASSERT_FALSE(nav.empty());
  EXPECT_GT(uword32(nav[0], 6), 50000u) << "time tag of the first second read";
  close(fd);
}
