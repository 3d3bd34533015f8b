/*
 * Routes each call for a slot either to the network source it owns or to the serial host it wraps.
 * source() makes the choice: it gives rtcm_ for the RTCM slot while a network source is open
 * there, and null otherwise. open() picks the backend, and send(), answering(), fault() and
 * close() follow it.
 */
#include "host/net/network_serial_host.h"

NetworkSerialHost::NetworkSerialHost(SerialHost& devices, Presenter& waker, double retry_first,
                                     double retry_limit)
    : devices_(devices), waker_(waker), retry_first_(retry_first), retry_limit_(retry_limit) {}

NetworkSerialHost::~NetworkSerialHost() = default;

void NetworkSerialHost::open(PortSlot slot, const std::string& device,
                             const LineSettings& settings, ByteSink sink) {
  // Closed first, so an old network source has joined its thread before a new reader is made for
  // the slot.
  close(slot);
  RtcmSourceUrl url;
  std::string error;
  if (slot == PortSlot::Rtcm && is_network_source(device) &&
      parse_rtcm_source(device, url, error)) {
    rtcm_ = std::make_unique<NetworkSource>(waker_, url, ntrip_version_, std::move(sink),
                                            retry_first_, retry_limit_);
    return;
  }
  devices_.open(slot, device, settings, std::move(sink));
}

void NetworkSerialHost::close(PortSlot slot) {
  if (source(slot) != nullptr)
    rtcm_.reset();
  else
    devices_.close(slot);
}

bool NetworkSerialHost::send(PortSlot slot, uint8_t byte) {
  NetworkSource* s = source(slot);
  return s != nullptr ? s->send(byte) : devices_.send(slot, byte);
}

bool NetworkSerialHost::answering(PortSlot slot) {
  NetworkSource* s = source(slot);
  return s != nullptr ? s->answering() : devices_.answering(slot);
}

std::string NetworkSerialHost::fault(PortSlot slot) {
  NetworkSource* s = source(slot);
  return s != nullptr ? s->fault() : devices_.fault(slot);
}
