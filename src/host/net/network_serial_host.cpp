/*
 * Routes each call for a slot: while the RTCM slot has a network source the call goes there,
 * otherwise to the wrapped serial host. The choice is made afresh through source() each time, so
 * opening and closing a slot are what switch its route.
 */
#include "host/net/network_serial_host.h"

NetworkSerialHost::NetworkSerialHost(SerialHost& devices, Presenter& waker, double retry_first,
                                     double retry_limit)
    : devices_(devices), waker_(waker), retry_first_(retry_first), retry_limit_(retry_limit) {}

NetworkSerialHost::~NetworkSerialHost() = default;

void NetworkSerialHost::open(PortSlot slot, const std::string& device,
                             const LineSettings& settings, ByteSink sink) {
  // Drops a network source left in the slot; otherwise source() would go on hiding the device
  // opened here.
  close(slot);
  devices_.open(slot, device, settings, std::move(sink));
}

void NetworkSerialHost::open_source(PortSlot slot, const NetworkSourceSettings& source,
                                    ByteSink sink) {
  close(slot);
  // Any other slot has just been closed and stays without a source.
  if (slot != PortSlot::Rtcm) return;
  rtcm_ = std::make_unique<NetworkSource>(waker_, source, std::move(sink), retry_first_,
                                          retry_limit_);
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

bool NetworkSerialHost::send_now(PortSlot slot, uint8_t byte) {
  NetworkSource* s = source(slot);
  // A network source has a single queue, so this byte waits its turn there like one from send().
  return s != nullptr ? s->send(byte) : devices_.send_now(slot, byte);
}

bool NetworkSerialHost::answering(PortSlot slot) {
  NetworkSource* s = source(slot);
  return s != nullptr ? s->answering() : devices_.answering(slot);
}

std::string NetworkSerialHost::fault(PortSlot slot) {
  NetworkSource* s = source(slot);
  return s != nullptr ? s->fault() : devices_.fault(slot);
}
