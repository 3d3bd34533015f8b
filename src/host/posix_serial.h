// Serial devices on a POSIX system: termios line settings, one reader thread per open port,
// and retrying a device that is missing or fails.
#pragma once

#include "host/host.h"

class PosixSerialHost final : public SerialHost {
 public:
  // `waker` is woken whenever a byte has been stored, so a waiting main loop runs at once.
  explicit PosixSerialHost(Presenter& waker) : waker_(waker) {}
  ~PosixSerialHost() override;
  void open(PortSlot slot, const std::string& device, const LineSettings& settings,
            ByteSink sink) override;
  void close(PortSlot slot) override;
  bool send(PortSlot slot, uint8_t byte) override;
  bool answering(PortSlot slot) override;

 private:
  Presenter& waker_;
};
