// The serial host with network sources: the RTCM port's slot opened on a network source reads
// it instead of a device; every device goes to the serial host it wraps. The program sees the
// same slot either way.
#pragma once

#include <memory>

#include "host/host.h"
#include "host/net/network_source.h"

class NetworkSerialHost final : public SerialHost {
 public:
  NetworkSerialHost(SerialHost& devices, Presenter& waker, double retry_first = 1.0,
                    double retry_limit = 30.0);
  ~NetworkSerialHost() override;

  void open(PortSlot slot, const std::string& device, const LineSettings& settings,
            ByteSink sink) override;
  void open_source(PortSlot slot, const NetworkSourceSettings& source, ByteSink sink) override;
  void close(PortSlot slot) override;
  bool send(PortSlot slot, uint8_t byte) override;
  bool send_now(PortSlot slot, uint8_t byte) override;
  bool answering(PortSlot slot) override;
  std::string fault(PortSlot slot) override;
  uint32_t speed_for(uint32_t baud) override { return devices_.speed_for(baud); }

 private:
  NetworkSource* source(PortSlot slot) { return slot == PortSlot::Rtcm ? rtcm_.get() : nullptr; }

  SerialHost& devices_;
  Presenter& waker_;
  double retry_first_;
  double retry_limit_;
  std::unique_ptr<NetworkSource> rtcm_;
};
