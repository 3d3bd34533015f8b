// Pseudo-terminals for the receiver simulator: a master side the simulator writes and reads,
// and a slave side whose path the program opens as a serial device. The slave starts in raw
// mode (no echo, no line editing, no character translation) so binary frames pass unchanged
// before the program applies its own line settings.
#pragma once

#include <cstdint>
#include <string>

struct PtyPair {
  int master = -1;  // non-blocking
  int slave = -1;   // held open by the simulator so the master never sees a hang-up
  std::string slave_path;
};

// Creates a pair. Returns 0, or -1 (errno set) when the system has no pseudo-terminal to give.
int open_pty_pair(PtyPair& pty);
void close_pty_pair(PtyPair& pty);

// Drops the bytes written to the master that nobody has read from the slave yet, so that a
// program opening the slave later starts with fresh output instead of stale seconds.
void discard_unread_output(const PtyPair& pty);

// Puts a serial device or terminal into raw mode at the given baud rate, 8N1, no flow control.
// Returns 0, or -1 when the descriptor is not a terminal or the rate is not supported.
int set_raw_line(int fd, uint32_t baud);
