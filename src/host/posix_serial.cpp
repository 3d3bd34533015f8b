/*
 * Keeps at most one port per slot and forwards sends and queries to it; a slot without a port
 * answers false, or an empty string when asked for its fault.
 */
#include "host/posix_serial.h"

#include "host/posix_serial_port.h"
#include "host/serial_line_termios.h"

namespace {
// Any slot other than Gps maps to entry 1, so the result stays inside the two-element `ports_`.
size_t index(PortSlot s) { return s == PortSlot::Gps ? 0 : 1; }
}  // namespace

PosixSerialHost::PosixSerialHost(Presenter& waker, double retry_seconds)
    : waker_(waker), retry_seconds_(retry_seconds) {}

// Defined here because destroying the `unique_ptr` members needs the complete PosixSerialPort,
// which the header only declares.
PosixSerialHost::~PosixSerialHost() = default;

void PosixSerialHost::open(PortSlot slot, const std::string& device, const LineSettings& settings,
                           ByteSink sink) {
  auto& port = ports_[index(slot)];
  port.reset();  // the previous device is let go before the new one is opened
  port = std::make_unique<PosixSerialPort>(waker_, device, settings, std::move(sink),
                                           retry_seconds_);
}

// Destroying the port joins its reader thread, so the slot's sink is not called again once this
// returns.
void PosixSerialHost::close(PortSlot slot) { ports_[index(slot)].reset(); }

bool PosixSerialHost::send(PortSlot slot, uint8_t byte) {
  auto& port = ports_[index(slot)];
  return port && port->send(byte);
}

bool PosixSerialHost::send_now(PortSlot slot, uint8_t byte) {
  auto& port = ports_[index(slot)];
  return port && port->send_now(byte);
}

bool PosixSerialHost::answering(PortSlot slot) {
  auto& port = ports_[index(slot)];
  return port && port->answering();
}

std::string PosixSerialHost::fault(PortSlot slot) {
  auto& port = ports_[index(slot)];
  return port ? port->fault() : std::string();
}

uint32_t PosixSerialHost::speed_for(uint32_t baud) { return nearest_standard_baud(baud); }
