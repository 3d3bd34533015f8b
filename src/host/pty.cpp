/*
 * Makes pseudo-terminal pairs and puts terminals into raw mode. Opening a pair fills the PtyPair
 * only after the steps that can return -1 have passed, and closing puts it back to its empty
 * state, so closing twice does no harm.
 */
#include "host/pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace {

speed_t speed_for(uint32_t baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 marks a rate not listed: set_raw_line() refuses it, and make_raw() would leave the speed
    // unchanged.
    default: return B0;
  }
}

int make_raw(int fd, speed_t speed) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return -1;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | CSTOPB | PARENB);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // A blocking read returns as soon as one byte is there, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (speed != B0) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  return tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

int open_pty_pair(PtyPair& pty) {
  // A pair still open in `pty` is closed first, so reusing the struct leaks no descriptors.
  close_pty_pair(pty);
  int m = posix_openpt(O_RDWR | O_NOCTTY);
  if (m < 0) return -1;
  if (grantpt(m) != 0 || unlockpt(m) != 0) {
    ::close(m);
    return -1;
  }
  char name[128];
  if (ptsname_r(m, name, sizeof name) != 0) {
    ::close(m);
    return -1;
  }
  int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (s < 0 || make_raw(s, B9600) != 0) {
    if (s >= 0) ::close(s);
    ::close(m);
    return -1;
  }
  fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
  fcntl(m, F_SETFD, FD_CLOEXEC);
  fcntl(s, F_SETFD, FD_CLOEXEC);
  pty.master = m;
  pty.slave = s;
  pty.slave_path = name;
  return 0;
}

void close_pty_pair(PtyPair& pty) {
  if (pty.slave >= 0) ::close(pty.slave);
  if (pty.master >= 0) ::close(pty.master);
  pty.slave = pty.master = -1;
  pty.slave_path.clear();
}

void discard_unread_output(const PtyPair& pty) {
  // Bytes written to the master wait in the slave's input queue, hence the input flush.
  if (pty.slave >= 0) tcflush(pty.slave, TCIFLUSH);
}

int set_raw_line(int fd, uint32_t baud) {
  speed_t s = speed_for(baud);
  if (s == B0) return -1;
  return make_raw(fd, s);
}
