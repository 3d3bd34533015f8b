// The receiver's stream shared with other programs: every byte received from the GPS port is
// handed to the share, which serves it to each of its clients; what a client writes may come
// back as bytes for the receiver. The program sees this sink and source; the host owns the
// sockets or the pseudo-terminal behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StreamShare {
 public:
  virtual ~StreamShare() = default;
  // One byte received from the GPS port, in order; called from the GPS port's reader. Never
  // waits for a client.
  virtual void put(uint8_t byte) = 0;
  // Appends to `out` what clients wrote for the receiver (nothing unless the share takes
  // commands): up to `per_client` bytes of each client in turn, in the order each wrote them,
  // so that no client holds the others (or the console) back however fast it writes.
  virtual void take_commands(std::vector<uint8_t>& out, size_t per_client) = 0;
  // Where other programs reach the share: "tcp 127.0.0.1:5000" or a pseudo-terminal's path.
  virtual std::string where() const = 0;
  // Bytes that clients lost because they did not read them in time, over the whole run.
  virtual uint64_t lost_bytes() const = 0;
  virtual int client_count() const = 0;
  // Over the whole run: clients let go to make room for a new one (a client whose buffer had
  // been full longest), and new clients refused because every place was taken.
  virtual uint64_t clients_dropped() const { return 0; }
  virtual uint64_t clients_refused() const { return 0; }
};
