// Claiming a device for one program: exclusive while claimed and free again after, a device
// another program holds or another session's terminal refused, and pseudo-terminal paths told
// apart so that they are never kept in the settings.
#include "host/device_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/pty_pair.h"
#include "host/temp_folder.h"

namespace {

bool exclusive(int fd) {
  int on = 0;
  return ::ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
}

}  // namespace

TEST(DeviceLock, AClaimedDeviceIsExclusiveAndLockedUntilReleased) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  EXPECT_FALSE(device_is_held(pty.path));

  std::string why = "unset";
  int fd = claim_device(pty.path, why);
  ASSERT_GE(fd, 0) << why;
  EXPECT_EQ(why, "");
  EXPECT_TRUE(exclusive(pty.slave));
  EXPECT_TRUE(device_is_held(pty.path));
  // A second claim, as a second program would make it, is refused with the reason.
  EXPECT_EQ(claim_device(pty.path, why), -1);
  EXPECT_EQ(why, "in use by another program");

  release_device(fd);
  // The test's own descriptor keeps the terminal open: the exclusive mode must not outlive
  // the claim, or the next program (and a reopen of this one) would be locked out.
  EXPECT_FALSE(exclusive(pty.slave));
  EXPECT_FALSE(device_is_held(pty.path));
  fd = claim_device(pty.path, why);
  EXPECT_GE(fd, 0) << why;
  release_device(fd);
}

TEST(DeviceLock, ADeviceAnotherProgramHoldsIsHeldAndRefused) {
  // Held with a lock, or made exclusive without one: the superuser's open passes TIOCEXCL by,
  // so that refusal has to be the claim's own look.
  for (bool exclusive_only : {false, true}) {
    SCOPED_TRACE(exclusive_only ? "exclusive" : "locked");
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    if (exclusive_only) {
      ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    } else {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_TRUE(device_is_held(pty.path));
    std::string why;
    EXPECT_EQ(claim_device(pty.path, why), -1);
    EXPECT_EQ(why, "in use by another program");
    if (exclusive_only) ::ioctl(other, TIOCNXCL);
    ::close(other);
    EXPECT_FALSE(device_is_held(pty.path));
  }
}

TEST(DeviceLock, AnotherSessionsTerminalIsNeitherOpenedNorChanged) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  SessionOnTerminal shell(pty);
  ASSERT_TRUE(shell.ok());

  struct stat st {};
  ASSERT_EQ(::stat(pty.path.c_str(), &st), 0);
  EXPECT_EQ(controlling_terminal_process(st.st_rdev), shell.pid);
  EXPECT_TRUE(device_is_held(pty.path));
  std::string why;
  EXPECT_EQ(claim_device(pty.path, why), -1);
  EXPECT_EQ(why, "the terminal of process " + std::to_string(shell.pid) + ", not taken over");
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_FALSE(exclusive(pty.slave));

  // Once the session has ended the terminal is free.
  shell.stop();
  EXPECT_EQ(controlling_terminal_process(st.st_rdev), 0);
  int fd = claim_device(pty.path, why);
  EXPECT_GE(fd, 0) << why;
  release_device(fd);
}

TEST(DeviceLock, ALinkTurnedToAnotherSessionsTerminalNeverGetsItClaimed) {
  // A link flipped between a plain file and a terminal some session holds as its own, as
  // fast as a thread can: whatever the path named when it was looked at, the terminal the
  // open reached is the one checked.
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  SessionOnTerminal shell(pty);
  ASSERT_TRUE(shell.ok());
  TempFolder folder("vestor-claim");
  folder.write("plain", "not a terminal");
  const std::string link = folder.at("port");
  const std::string next = folder.at("port.next");
  ASSERT_EQ(::symlink(folder.at("plain").c_str(), link.c_str()), 0);

  std::atomic<bool> stop{false};
  std::thread flipper([&] {
    for (bool to_terminal = true; !stop.load(); to_terminal = !to_terminal) {
      const std::string target = to_terminal ? pty.path : folder.at("plain");
      ::unlink(next.c_str());
      if (::symlink(target.c_str(), next.c_str()) == 0) (void)::rename(next.c_str(), link.c_str());
    }
  });
  const std::string owned =
      "the terminal of process " + std::to_string(shell.pid) + ", not taken over";
  int claimed = 0, refused_terminal = 0, refused_file = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    std::string why;
    int fd = claim_device(link, why);
    if (fd >= 0) {
      ++claimed;
      release_device(fd);
    } else if (why == owned) {
      ++refused_terminal;
    } else if (why == std::strerror(ENOTTY)) {
      ++refused_file;
    }
  }
  stop.store(true);
  flipper.join();
  EXPECT_EQ(claimed, 0);
  // Both the terminal and the file were met, so the flips did reach the claims.
  EXPECT_GT(refused_terminal, 0);
  EXPECT_GT(refused_file, 0);
  int exclusive_now = 0;
  ASSERT_EQ(::ioctl(pty.slave, TIOCGEXCL, &exclusive_now), 0);
  EXPECT_EQ(exclusive_now, 0);
}

TEST(DeviceLock, ThisProgramsOwnTerminalIsNeverClaimed) {
  std::string why;
  EXPECT_EQ(claim_device("/dev/tty", why), -1);
  EXPECT_EQ(why, "the terminal of process " + std::to_string(::getpid()) + ", not taken over");
  EXPECT_TRUE(device_is_held("/dev/tty"));
  EXPECT_TRUE(is_run_only_device("/dev/tty"));
  EXPECT_FALSE(is_run_only_device("/dev/serial/by-id/no-such-adapter"));
}

TEST(DeviceLock, PseudoTerminalPaths) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  struct Case {
    std::string path;
    bool pseudo;
  } cases[] = {
      {pty.path, true},
      {"/dev/pts/4", true},  // whether it exists or not
      {"/dev//pts/../pts/7", true},
      {"/dev/ttyS0", false},
      {"/dev/ttyUSB0", false},
      {"/dev/serial/by-id/usb-adapter-if00-port0", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_pseudo_terminal_path(c.path), c.pseudo) << c.path;
}
