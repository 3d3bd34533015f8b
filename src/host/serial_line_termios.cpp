#include "host/serial_line_termios.h"

#include <cstdio>

namespace {

struct StandardSpeed {
  uint32_t baud;
  speed_t code;
};

// Kept in ascending order: nearest_speed relies on it to settle ties downwards.
constexpr StandardSpeed kSpeeds[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},     {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

// Only a strictly smaller distance replaces the best so far. 14400 lies 4800 from both 9600 and
// 19200, so 9600 stays; anything above 115200 gives 115200, and 0 gives 50.
const StandardSpeed& nearest_speed(uint32_t baud) {
  const StandardSpeed* best = &kSpeeds[0];
  for (const StandardSpeed& s : kSpeeds) {
    // The smaller is taken from the larger, because an unsigned difference would wrap round.
    uint32_t d = s.baud > baud ? s.baud - baud : baud - s.baud;
    uint32_t bd = best->baud > baud ? best->baud - baud : baud - best->baud;
    if (d < bd) best = &s;
  }
  return *best;
}

constexpr tcflag_t kCflagChecked = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CLOCAL | CREAD;
constexpr tcflag_t kIflagChecked = IXON | IXOFF | ICRNL | INLCR | IGNCR | INPCK | ISTRIP;
constexpr tcflag_t kLflagChecked = ICANON | ECHO | ISIG | IEXTEN;

}  // namespace

uint32_t nearest_standard_baud(uint32_t baud) { return nearest_speed(baud).baud; }

void make_raw_termios(termios& t, const LineSettings& s) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF | IXANY | INPCK);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a field of several bits, so the old size must be cleared before a new one is or-ed
  // in. Flags not named here keep the value the caller passed in.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  switch (s.data_bits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  if (s.parity == 'O' || s.parity == 'o') t.c_cflag |= PARENB | PARODD;
  if (s.parity == 'E' || s.parity == 'e') t.c_cflag |= PARENB;
  if (s.stop_bits == 2) t.c_cflag |= CSTOPB;
  t.c_cflag |= CLOCAL | CREAD | HUPCL;
  // A blocking read waits for at least one byte and then returns what is there, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t code = nearest_speed(s.baud).code;
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
}

std::string termios_mismatch(const termios& want, const termios& got, bool framed) {
  std::string out;
  auto note = [&out](const char* what) {
    if (!out.empty()) out += ", ";
    out += what;
  };
  if (cfgetospeed(&want) != cfgetospeed(&got) || cfgetispeed(&want) != cfgetispeed(&got))
    note("speed");
  if (framed && (want.c_cflag & CSIZE) != (got.c_cflag & CSIZE)) note("data bits");
  if (framed && (want.c_cflag & (PARENB | PARODD)) != (got.c_cflag & (PARENB | PARODD)))
    note("parity");
  if ((want.c_cflag & CSTOPB) != (got.c_cflag & CSTOPB)) note("stop bits");
  constexpr tcflag_t kFraming = CSIZE | PARENB | PARODD | CSTOPB;
  if ((want.c_cflag & kCflagChecked & ~kFraming) != (got.c_cflag & kCflagChecked & ~kFraming))
    note("flow control");
  if ((want.c_iflag & kIflagChecked) != (got.c_iflag & kIflagChecked) ||
      (want.c_lflag & kLflagChecked) != (got.c_lflag & kLflagChecked) ||
      (want.c_oflag & OPOST) != (got.c_oflag & OPOST))
    note("raw mode");
  return out;
}

std::string describe_line(const LineSettings& s) {
  char text[32];
  char parity = s.parity == 'O' || s.parity == 'o'   ? 'O'
                : s.parity == 'E' || s.parity == 'e' ? 'E'
                                                     : 'N';
  std::snprintf(text, sizeof text, "%lu %d%c%d",
                static_cast<unsigned long>(nearest_standard_baud(s.baud)), s.data_bits, parity,
                s.stop_bits);
  return text;
}
