// Claiming a device for one program: exclusive while claimed and free again after, a device
// another program holds or another session's terminal refused, and pseudo-terminal paths told
// apart so that they are never kept in the settings.
#include "host/device_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include "host/pty_pair.h"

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

TEST(DeviceLock, ADeviceLockedByAnotherProgramIsHeldAndRefused) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(device_is_held(pty.path));
  std::string why;
  EXPECT_EQ(claim_device(pty.path, why), -1);
  EXPECT_EQ(why, "in use by another program");
  ::close(other);
  EXPECT_FALSE(device_is_held(pty.path));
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
