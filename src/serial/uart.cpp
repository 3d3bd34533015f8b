#include "serial/uart.h"

#include <cerrno>
#include <cstdio>

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/startup_notices.h"
#include "serial/capture_recording.h"
#include "serial/interrupt_mask.h"
#include "serial/receive_ring.h"
#include "serial/rtcm_source.h"
#include "serial/uart_config.h"
#include "vestor.h"

namespace {

constexpr uint8_t kReceivedDataInterrupt = 0x01;

// The GPS port's receive path, run by the host's reader: store the byte and, while recording,
// append it in the same step, so that a byte sent meanwhile is appended before or after it and
// never between the two. The share gets the byte in the same order.
void gps_port_receive(Vestor& v, uint8_t byte) {
  CaptureLink& link = v.serial.capture;
  StreamShare* share = v.host.share;
  if (!link.active.load(std::memory_order_acquire)) {
    ring_store(v.serial.gps_ring, byte);
    if (share != nullptr) share->put(byte);
    return;
  }
  std::lock_guard<std::mutex> hold(link.lock);
  ring_store(v.serial.gps_ring, byte);
  append_received_byte(link, byte);
  if (share != nullptr) share->put(byte);
}

// Writes the refusal on the second prompt line, leaving the text position where it was so
// that the caller's port line still lands where it expects it.
void show_refusal(Vestor& v, const char* name, const SerialPort& p, int refusal) {
  TextScreen& s = v.host.screen;
  int row = s.row();
  int col = s.col();
  // A start-up notice still being read is not written over: the refusal follows it.
  if (startup_notice_showing(v))
    post_startup_notice(v, uart_refusal_message(name, p, refusal));
  else
    show_line_message(v, kSecondPromptRow, uart_refusal_message(name, p, refusal));
  s.set_position(row, col);
}

// Programs the port's line; on a refusal shows it and leaves the port closed.
int program_port(Vestor& v, SerialPort& p, const char* name) {
  p.base = com_base_address(p.com);
  int r = p.base == 0 ? kUartNoPort
                      : configure_uart(p.uart, p.irq, p.baud, p.parity, p.data_bits, p.stop_bits);
  if (r != kUartProgrammed) show_refusal(v, name, p, r);
  return r;
}

void hook_port(Vestor& v, SerialPort& p) {
  p.vector = irq_vector(p.irq);
  p.hooked_irq = p.irq;
  p.uart.interrupt_enable = kReceivedDataInterrupt;
  unmask_irq(v, p.irq);
  p.open = true;
}

void unhook_port(Vestor& v, SerialPort& p) {
  mask_irq(v, p.hooked_irq);
  p.hooked_irq = -1;
  p.vector = 0;
  p.uart.interrupt_enable = 0;
  p.uart.modem_control = 0;
  p.open = false;
}

}  // namespace

const std::string& port_device(const Vestor& v, PortSlot slot) {
  static const std::string none;
  if (slot == PortSlot::Gps && !v.serial.demo_gps_device.empty()) return v.serial.demo_gps_device;
  int com = slot == PortSlot::Gps ? v.serial.gps.com : v.serial.rtcm.com;
  if (com < 1 || com > 4) return none;
  const auto n = static_cast<size_t>(com);
  return v.serial.run_device[n].empty() ? v.serial.com_device[n] : v.serial.run_device[n];
}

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
  // Close first so that no reader is running while the rings are emptied.
  close_gps_port(v);
  ring_reset(v.serial.gps_ring);
  if (v.serial.rtcm.open)
    ring_flush(v.serial.rtcm_ring);  // its reader owns the write index
  else
    ring_reset(v.serial.rtcm_ring);

  SerialPort& p = v.serial.gps;
  if (int r = program_port(v, p, "GPS"); r != kUartProgrammed) return r;
  v.host.serial.open(PortSlot::Gps, port_device(v, PortSlot::Gps), line_settings_from_uart(p.uart),
                     [&v](uint8_t b) { gps_port_receive(v, b); });
  hook_port(v, p);
  return 0;
}

int open_rtcm_port(Vestor& v) {
  close_rtcm_port(v);
  SerialPort& p = v.serial.rtcm;
  if (rtcm_source_is_network(v)) {
    // No UART and no interrupt line: the host reads the network source into the ring.
    open_network_source(v);
    p.open = true;
    return 0;
  }
  if (int r = program_port(v, p, "RTCM"); r != kUartProgrammed) return r;
  v.host.serial.open(PortSlot::Rtcm, port_device(v, PortSlot::Rtcm), line_settings_from_uart(p.uart),
                     [&v](uint8_t b) { ring_store(v.serial.rtcm_ring, b); });
  hook_port(v, p);
  return 0;
}

void close_gps_port(Vestor& v) {
  if (!v.serial.gps.open) return;
  close_rtcm_port(v);
  v.host.serial.close(PortSlot::Gps);
  unhook_port(v, v.serial.gps);
}

void close_rtcm_port(Vestor& v) {
  if (!v.serial.rtcm.open) return;
  v.host.serial.close(PortSlot::Rtcm);
  unhook_port(v, v.serial.rtcm);
}

int gps_ring_get(Vestor& v) {
  bool after_gap = false;
  int byte = ring_get(v.serial.gps_ring, after_gap);
  if (after_gap) v.serial.gps_gap = true;
  return byte;
}

void gps_ring_flush(Vestor& v) { ring_flush(v.serial.gps_ring); }

int rtcm_ring_get(Vestor& v) {
  if (!v.serial.rtcm.open) return -1;
  int byte = ring_get(v.serial.rtcm_ring);
  // A failed append is noted with its reason; the main loop then ends that recording.
  if (byte >= 0 && v.shell.correction_capture_file != nullptr &&
      std::fputc(byte, v.shell.correction_capture_file) == EOF && v.serial.correction_capture_error == 0)
    v.serial.correction_capture_error = errno != 0 ? errno : EIO;
  return byte;
}

int probe_uart(Vestor& v, uint16_t base) {
  if (base == 0) return 0;
  if (v.serial.gps.open && v.serial.gps.base == base)
    return v.host.serial.answering(PortSlot::Gps) ? 1 : 0;
  if (v.serial.rtcm.open && v.serial.rtcm.base == base)
    return v.host.serial.answering(PortSlot::Rtcm) ? 1 : 0;
  return 0;
}

int send_byte(Vestor& v, uint8_t byte) {
  int r = probe_uart(v, v.serial.gps.base);
  if (r != 1) return r - 1;
  // Appended before it is transmitted, as the byte is handled, so that the capture file
  // keeps sent and received bytes in the order the program handled them.
  record_sent_byte(v, byte);
  if (!v.host.serial.send(PortSlot::Gps, byte)) return -1;
  return byte;
}

bool send_byte_now(Vestor& v, uint8_t byte) {
  if (probe_uart(v, v.serial.gps.base) != 1) return false;
  if (!v.host.serial.send_now(PortSlot::Gps, byte)) return false;
  record_sent_byte(v, byte);
  return true;
}

void write_port_name(Vestor& v, const char* name, const SerialPort& p) {
  char text[48];
  std::snprintf(text, sizeof text, "%s PORT: COM%1d IRQ%2d LOC %3X ", name, p.com, p.irq,
                static_cast<unsigned>(com_base_address(p.com)));
  write_text(v, text);
}

void open_gps_port_named(Vestor& v) {
  open_gps_port(v);
  write_port_name(v, "GPS", v.serial.gps);
}
