// One serial device in use by a port slot: claimed for this program alone (device_lock.h), set
// to raw mode with the port's line settings (the original settings are restored when it is let
// go), and read by a thread of its own that hands every byte to the slot's sink.
//
// A device that is missing or fails (no such file, no permission, not a terminal, locked by
// another program, another session's terminal, an unplugged adapter) is let go and tried
// again every `retry_seconds` until it answers; reception and sending resume by themselves.
#pragma once

#include <termios.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "host/host.h"

class PosixSerialPort {
 public:
  // The first attempt to open the device runs before the constructor returns.
  PosixSerialPort(Presenter& waker, std::string device, const LineSettings& settings,
                  ByteSink sink, double retry_seconds);
  // Stops the reader (no sink call after this returns), restores the device's settings and
  // closes it.
  ~PosixSerialPort();
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  // Hands one byte to the device. Waits at most kSendBoundSeconds for room in its output
  // queue; after a wait that ran out, later bytes do not wait until one is taken again.
  // False when the device is missing or took no byte.
  bool send(uint8_t byte);
  // Sends the byte only when the device takes it without a wait.
  bool send_now(uint8_t byte);
  bool answering() const { return fd_open_.load(std::memory_order_acquire); }
  std::string fault() const;

  static constexpr double kSendBoundSeconds = 1.0;

 private:
  void run();
  bool try_open();
  void let_go(const std::string& why);
  void release_device_locked();
  // Waits up to `seconds` for a stop request; true when one came.
  bool wait_for_stop(double seconds);
  void set_fault(const std::string& text);

  Presenter& waker_;
  const std::string device_;
  const LineSettings settings_;
  const ByteSink sink_;
  const double retry_seconds_;

  mutable std::mutex lock_;  // the device descriptor's lifetime and fault_
  int fd_ = -1;              // written under lock_ by the reader (and the constructor)
  termios original_{};
  std::string fault_;
  bool stalled_ = false;     // the last send ran out of its wait (main loop only)

  std::atomic<bool> fd_open_{false};
  std::atomic<bool> stop_{false};
  int wake_pipe_[2] = {-1, -1};
  std::thread reader_;
};
