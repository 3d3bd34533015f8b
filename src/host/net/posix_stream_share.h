// The share on a TCP port (listening on 127.0.0.1 unless an address is given, any number of
// clients up to kClientLimit) or on a pseudo-terminal that other programs open as if it were
// the receiver. A thread of its own accepts clients and writes to them without blocking;
// each client has a bounded buffer, and a client that does not read loses its own bytes past
// it, counted, while the others and the console lose nothing. With every place taken, a new
// client takes the place of the client whose buffer has been full longest, or is refused
// when no buffer is full.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/net/socket_io.h"
#include "host/net/stream_url.h"
#include "host/pty.h"

class PosixStreamShare final : public StreamShare {
 public:
  // `take_commands`: bytes written by clients are kept for the receiver.
  PosixStreamShare(Presenter& waker, ShareUrl url, bool take_commands,
                   size_t client_buffer = kClientBuffer);
  ~PosixStreamShare() override;
  PosixStreamShare(const PosixStreamShare&) = delete;
  PosixStreamShare& operator=(const PosixStreamShare&) = delete;

  // Listens or makes the pseudo-terminal and starts the thread; false with `error` set.
  bool start(std::string& error);

  void put(uint8_t byte) override;
  void take_commands(std::vector<uint8_t>& out, size_t per_client) override;
  std::string where() const override;
  uint64_t lost_bytes() const override { return lost_.load(std::memory_order_relaxed); }
  int client_count() const override;
  uint64_t clients_dropped() const override { return dropped_.load(std::memory_order_relaxed); }
  uint64_t clients_refused() const override { return refused_.load(std::memory_order_relaxed); }

  static constexpr size_t kClientBuffer = 256 * 1024;
  static constexpr size_t kKernelBuffer = 64 * 1024;  // a client socket's send buffer
  static constexpr size_t kClientLimit = 16;
  static constexpr size_t kCommandLimit = 4096;  // bytes kept for the receiver, per client

 private:
  struct Client {
    int fd = -1;
    std::string pending;  // bytes not yet written, from `first`
    size_t first = 0;
    uint64_t lost = 0;
    bool is_pty = false;
    std::deque<uint8_t> commands;  // what it wrote for the receiver, not yet taken
    bool full = false;             // its buffer is full: it loses bytes
    uint64_t full_since = 0;       // the put count when it became full
  };
  // Makes room for a new client when every place is taken: lets go of the client whose buffer
  // has been full longest, counted. False when none is full. Under lock_.
  bool drop_longest_full();
  void run();
  void accept_clients();
  // Writes what the client holds; false when it has gone. Under lock_.
  bool write_client(Client& c);
  // Reads what the client wrote (kept for the receiver when the share takes commands; `took`
  // set then); false when it has gone. Under lock_.
  bool read_client(Client& c, bool& took);

  Presenter& waker_;
  const ShareUrl url_;
  const bool take_commands_;
  const size_t client_buffer_;

  mutable std::mutex lock_;  // clients_, puts_ and next_taken_
  std::vector<std::unique_ptr<Client>> clients_;
  uint64_t puts_ = 0;        // bytes put so far: the clock of `full_since`
  size_t next_taken_ = 0;    // the client whose commands are taken first next time

  int listen_fd_ = -1;
  uint16_t port_ = 0;
  PtyPair pty_;
  std::atomic<uint64_t> lost_{0};
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint64_t> refused_{0};
  std::atomic<bool> wake_pending_{false};
  std::atomic<bool> stop_{false};
  WakePipe wake_;
  std::thread thread_;
};
