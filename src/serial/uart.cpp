#include "serial/uart.h"

#include "vestor.h"

namespace {

template <size_t N>
void ring_store(ReceiveRing<N>& ring, uint8_t byte) {
  uint16_t w = ring.write.load(std::memory_order_relaxed);
  ring.bytes[w] = byte;
  w = static_cast<uint16_t>(w + 1);
  if (w >= N) w = 0;
  ring.write.store(w, std::memory_order_release);
}

template <size_t N>
int ring_get(ReceiveRing<N>& ring) {
  uint16_t r = ring.read.load(std::memory_order_relaxed);
  if (r == ring.write.load(std::memory_order_acquire)) return -1;
  int byte = ring.bytes[r];
  r = static_cast<uint16_t>(r + 1);
  if (r >= N) r = 0;
  ring.read.store(r, std::memory_order_release);
  return byte;
}

LineSettings line_settings(const SerialPort& p) {
  return LineSettings{p.baud, p.parity, p.data_bits, p.stop_bits};
}

const std::string& device_for(Vestor& v, int com) {
  static const std::string none;
  return (com >= 1 && com <= 4) ? v.serial.com_device[static_cast<size_t>(com)] : none;
}

}  // namespace

uint16_t com_base_address(int com) {
  switch (com) {
    case 1: return 0x3F8;
    case 2: return 0x2F8;
    case 3: return 0x3E8;
    case 4: return 0x2E8;
    default: return 0;
  }
}

int open_gps_port(Vestor& v) {
  SerialPort& p = v.serial.gps;
  p.base = com_base_address(p.com);
  v.serial.gps_ring.read.store(0);
  v.serial.gps_ring.write.store(0);
  v.host.serial.open(PortSlot::Gps, device_for(v, p.com), line_settings(p),
                     [&v](uint8_t b) { ring_store(v.serial.gps_ring, b); });
  p.open = true;
  return 0;
}

int open_rtcm_port(Vestor& v) {
  SerialPort& p = v.serial.rtcm;
  p.base = com_base_address(p.com);
  v.host.serial.open(PortSlot::Rtcm, device_for(v, p.com), line_settings(p),
                     [&v](uint8_t b) { ring_store(v.serial.rtcm_ring, b); });
  p.open = true;
  return 0;
}

void close_gps_port(Vestor& v) {
  if (!v.serial.gps.open) return;
  v.host.serial.close(PortSlot::Gps);
  v.serial.gps.open = false;
}

void close_rtcm_port(Vestor& v) {
  if (!v.serial.rtcm.open) return;
  v.host.serial.close(PortSlot::Rtcm);
  v.serial.rtcm.open = false;
}

int gps_ring_get(Vestor& v) { return ring_get(v.serial.gps_ring); }

void gps_ring_flush(Vestor& v) {
  v.serial.gps_ring.read.store(v.serial.gps_ring.write.load(std::memory_order_acquire));
}

int rtcm_ring_get(Vestor& v) {
  if (!v.serial.rtcm.open) return -1;
  return ring_get(v.serial.rtcm_ring);
}

int send_byte(Vestor& v, uint8_t byte) {
  if (!v.serial.gps.open || !v.host.serial.send(PortSlot::Gps, byte)) return -1;
  return byte;
}

void serial_housekeeping(Vestor&) {}
