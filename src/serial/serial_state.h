// State of the serial link: the two ports' settings and open state, the receive rings, the
// virtual interrupt-controller masks, the COM number to device mapping and the link between
// the GPS port's reader and the capture file.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "host/data_sync.h"

// The values `configure_uart` programs into a port's UART, kept so that what the line was
// given can be read back; the host applies them to the device.
struct UartRegisters {
  uint8_t interrupt_enable = 0;
  uint8_t line_control = 0;
  uint8_t divisor_low = 0;
  uint8_t divisor_high = 0;
  uint8_t modem_control = 0;
};

struct SerialPort {
  int16_t com = 1;       // 1-4; any other value means no port
  int16_t irq = 4;       // 0-15
  uint32_t baud = 9600;  // the RTCM port's value is a signed 16-bit number, widened
  char parity = 'N';
  int16_t data_bits = 8;
  int16_t stop_bits = 1;
  uint16_t base = 0;     // I/O base from the COM number, set when opened
  bool open = false;
  uint16_t vector = 0;   // vector hooked for the IRQ while open
  int16_t hooked_irq = -1;  // the IRQ unmasked by the open, masked again by the close
  UartRegisters uart;
};

// A port on a COM number and IRQ at 9600 baud, 8 data bits, no parity, 1 stop bit.
inline SerialPort port_on(int16_t com, int16_t irq) {
  SerialPort p;
  p.com = com;
  p.irq = irq;
  return p;
}

// A receive ring: one writer (the port's reader) owns `write`, `losing` and the marks of the
// bytes it stores, one reader (the main loop) owns `read`. A full ring (N - 1 bytes held) keeps
// what it holds: a byte that finds no room is counted in `lost`, and the next byte stored is
// marked as coming after a gap, so the reader knows where the stream broke.
template <size_t N>
struct ReceiveRing {
  static constexpr size_t kSize = N;
  std::array<uint8_t, N> bytes{};
  std::array<uint8_t, N> after_gap{};  // 1: bytes were lost just before this one
  bool losing = false;                  // bytes were lost since the last byte stored
  std::atomic<uint32_t> lost{0};        // bytes that found the ring full
  // On separate cache lines, so that the reader's and the main loop's index stores do not
  // slow each other down.
  alignas(64) std::atomic<uint16_t> write{0};
  alignas(64) std::atomic<uint16_t> read{0};

  // Bytes stored and not yet taken, as the main loop sees it.
  size_t held() const {
    size_t w = write.load(std::memory_order_acquire);
    size_t r = read.load(std::memory_order_relaxed);
    return w >= r ? w - r : N - r + w;
  }
};

using GpsRing = ReceiveRing<8192>;
using RtcmRing = ReceiveRing<1024>;

// What the GPS port's reader needs to append received bytes to the capture file. The reader
// runs beside the main loop, so the file is reached only under `lock`, and a sent byte and a
// stored received byte are appended in the order they were handled. A failed append marks the
// link failed; the main loop then says so, closes the file and ends the recording.
struct CaptureLink {
  std::mutex lock;
  std::FILE* file = nullptr;            // under `lock`; null when not recording or failed
  std::atomic<bool> active{false};      // a file is attached (checked before taking the lock)
  std::atomic<bool> failed{false};      // an append failed; the main loop ends the recording
  std::atomic<int> error{0};            // the errno of the failed append
  std::atomic<bool> skip_zero{false};   // KORVANE NMEA: received zero bytes are not appended
  uint64_t appended = 0;                // under `lock`: bytes appended since the recording began
  // Puts what each beat hands the system on the disk, off the main loop (the main loop's), and
  // the byte count it was last asked at (the main loop's), so that a beat with nothing new asks
  // for nothing.
  DataSync sync;
  uint64_t sync_asked_at = 0;
};

// The factory test reset confirmation word used until "vestor.ini" gives another.
constexpr uint16_t kDefaultFactoryTestConfirmation = 0xA55A;

struct SerialState {
  SerialPort gps = port_on(1, 4);
  SerialPort rtcm = port_on(2, 3);
  GpsRing gps_ring;
  RtcmRing rtcm_ring;
  // The byte the main loop just took from the GPS ring came after bytes lost to a full ring.
  bool gps_gap = false;
  // Virtual 8259 mask registers: bit set = IRQ masked. Master IRQ 0-7, slave IRQ 8-15.
  uint8_t pic_mask_master = 0xFF;
  uint8_t pic_mask_slave = 0xFF;
  // COM 1-4 to device paths (index 0 unused); kept in "vestor.ini", overridden by --comN=.
  // The built-in receiver's device while running the demo: the GPS port opens it whatever its
  // COM number maps to. It is never saved.
  std::string demo_gps_device;
  std::array<std::string, 5> com_device{"", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  // Devices given for this run only (a pseudo-terminal, a controlling terminal): they stand in
  // for the COM number's device until the program ends and are never saved. Empty: none.
  std::array<std::string, 5> run_device{};
  // Correction bytes collected for the next forwarded correction message (up to 32 words).
  std::array<uint8_t, 64> correction_buffer{};
  int16_t correction_count = 0;
  CaptureLink capture;
  // The errno of a failed append to the correction capture file (-S); 0 while it is sound.
  int correction_capture_error = 0;
  // The device line last written on the second prompt line; empty when none is showing.
  std::string device_notice;
  // The confirmation word the receiver requires with its factory test reset (message 1304);
  // kept in "vestor.ini" on the line "FTST CONFIRM %04X".
  uint16_t factory_test_confirmation = kDefaultFactoryTestConfirmation;
};
