// Plain socket work for the network source and the share: non-blocking descriptors, a
// connect that a stop can cut short, listening, and a wake pipe for a thread's poll.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pipe whose read end a thread polls beside its sockets; any write wakes it.
struct WakePipe {
  int read_fd = -1;
  int write_fd = -1;
  bool open();
  void close();
  void wake() const;
  void drain() const;
};

// The text of errno, as the system says it.
std::string system_error_text(int error);

// Connects to host:port (a name or an address) and gives a non-blocking descriptor, or -1
// with `error` set. Waits at most `timeout_seconds` for the connection; a byte on `stop_fd`
// cuts the wait, and the name's lookup before it, short (error "stopped").
int connect_stream(const std::string& host, uint16_t port, double timeout_seconds, int stop_fd,
                   std::string& error);

// Listens on address:port; a non-blocking descriptor, or -1 with `error` set.
int listen_stream(const std::string& address, uint16_t port, std::string& error);

// The port a listening descriptor took (for a port 0 that the system chose).
uint16_t bound_port(int fd);

// One descriptor of a poll: asked for reading always, for writing when `want_write`.
struct PollItem {
  int fd = -1;
  bool want_write = false;
  bool readable = false;  // also on a hang-up or an error, so that the read finds it
  bool writable = false;
};

// Waits up to `timeout_seconds` (negative: no limit) for one of the items. Returns false on
// an interrupted or failed poll.
bool poll_streams(std::vector<PollItem>& items, double timeout_seconds);

void close_stream(int fd);
