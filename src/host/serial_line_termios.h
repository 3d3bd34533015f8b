// Line settings on a POSIX terminal device: the standard speed a baud rate maps to, the raw
// mode the ports run in, and the check that the device took what it was given.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "host/serial_host.h"

// The standard speed nearest to `baud` (50 ... 115200); halfway between two, the lower one.
uint32_t nearest_standard_baud(uint32_t baud);

// `t` set to raw binary mode with the settings: no echo, no line editing or signals, no
// translation of CR or NL, no parity checking or stripping (bytes are stored as received),
// no XON/XOFF and no RTS/CTS flow control, receiver on, modem lines ignored, and the baud rate
// mapped to the nearest standard speed.
void make_raw_termios(termios& t, const LineSettings& s);

// Empty when the device read back `got` holds what `want` asked for; else what differs. A
// pseudo-terminal has no character framing on its "wire" and keeps 8 data bits and no parity
// whatever it is given: with `framed` false those two are not compared.
std::string termios_mismatch(const termios& want, const termios& got, bool framed = true);

// "9600 8N1" with the mapped speed.
std::string describe_line(const LineSettings& s);
