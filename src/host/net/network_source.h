// The RTCM port's slot on a network: a raw TCP stream or an NTRIP caster's mount point, read
// by a thread of its own that hands every correction byte to the slot's sink and wakes the
// main loop's wait, as a serial reader does.
//
// A connection that cannot be made, is refused or drops is tried again after a pause that
// grows from 1 s to 30 s (back to 1 s once a connection has carried corrections); the reason
// and the pause are the slot's fault text meanwhile ("Connection refused; retry in 4 s"). A
// caster that does not finish its answer within the answer time-out, or a stream that brings
// no byte for the stream time-out, is dropped the same way. A user or password the caster
// refused is not tried again: the fault text says so until the source is changed.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "host/host.h"
#include "host/net/socket_io.h"
#include "host/net/stream_url.h"

class NetworkSource {
 public:
  // `retry_first` and `retry_limit`: the first and the longest pause between attempts.
  NetworkSource(Presenter& waker, const NetworkSourceSettings& settings, ByteSink sink,
                double retry_first = 1.0, double retry_limit = 30.0);
  // Stops the thread (no sink call after this returns) and closes the connection.
  ~NetworkSource();
  NetworkSource(const NetworkSource&) = delete;
  NetworkSource& operator=(const NetworkSource&) = delete;

  // Queues a byte for the caster (the rover's position sentence); false unless corrections
  // are coming on the connection.
  bool send(uint8_t byte);
  bool answering() const { return streaming_.load(std::memory_order_acquire); }
  std::string fault() const;

  static constexpr double kConnectTimeoutSeconds = 10.0;
  static constexpr size_t kOutboxLimit = 4096;

 private:
  void run();
  // One connection from connect to drop; true when it carried corrections.
  bool run_connection(int fd);
  bool wait_for_stop(double seconds);
  void set_fault(const std::string& text);

  Presenter& waker_;
  const RtcmSourceUrl url_;
  const int ntrip_version_;
  const double answer_timeout_;
  const double stream_timeout_;
  const ByteSink sink_;
  const double retry_first_;
  const double retry_limit_;

  mutable std::mutex lock_;  // fault_ and outbox_
  std::string fault_;
  std::string outbox_;

  std::atomic<bool> streaming_{false};
  std::atomic<bool> stop_{false};
  WakePipe wake_;
  std::thread reader_;
};
