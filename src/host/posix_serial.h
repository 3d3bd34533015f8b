// Serial devices on a POSIX system: termios line settings, one reader thread per open port,
// and retrying a device that is missing or fails.
#pragma once

#include <memory>

#include "host/host.h"

class PosixSerialPort;

class PosixSerialHost final : public SerialHost {
 public:
  // `waker` is woken whenever a byte has been stored, so a waiting main loop runs at once.
  // A missing or failed device is tried again every `retry_seconds`.
  explicit PosixSerialHost(Presenter& waker, double retry_seconds = 1.0);
  ~PosixSerialHost() override;
  void open(PortSlot slot, const std::string& device, const LineSettings& settings,
            ByteSink sink) override;
  void close(PortSlot slot) override;
  bool send(PortSlot slot, uint8_t byte) override;
  bool send_now(PortSlot slot, uint8_t byte) override;
  bool answering(PortSlot slot) override;
  std::string fault(PortSlot slot) override;
  uint32_t speed_for(uint32_t baud) override;

 private:
  Presenter& waker_;
  double retry_seconds_;
  std::unique_ptr<PosixSerialPort> ports_[2];
};
