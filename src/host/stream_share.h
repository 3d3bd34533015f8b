// The receiver's stream shared with other programs: every byte received from the GPS port is
// handed to the share, which serves it to each of its clients; what a client writes may come
// back as bytes for the receiver. The program sees this sink and source; the host owns the
// sockets or the pseudo-terminal behind them.
#pragma once

#include <cstdint>
#include <string>

class StreamShare {
 public:
  virtual ~StreamShare() = default;
  // One byte received from the GPS port, in order; called from the GPS port's reader. Never
  // waits for a client.
  virtual void put(uint8_t byte) = 0;
  // The next byte a client wrote for the receiver, or -1 (always -1 unless the share takes
  // commands).
  virtual int take_command() = 0;
  // Where other programs reach the share: "tcp 127.0.0.1:5000" or a pseudo-terminal's path.
  virtual std::string where() const = 0;
  // Bytes that clients lost because they did not read them in time, over the whole run.
  virtual uint64_t lost_bytes() const = 0;
  virtual int client_count() const = 0;
};
