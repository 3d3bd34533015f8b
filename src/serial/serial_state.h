// State of the serial link: the two ports' settings and open state, the receive rings, the
// virtual interrupt-controller masks and the COM number to device mapping.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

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
};

// A receive ring: one writer (the port's reader) owns `write`, one reader (the main loop) owns
// `read`. No full test: a writer that laps the reader overwrites unread bytes.
template <size_t N>
struct ReceiveRing {
  static constexpr size_t kSize = N;
  std::array<uint8_t, N> bytes{};
  std::atomic<uint16_t> write{0};
  std::atomic<uint16_t> read{0};
};

using GpsRing = ReceiveRing<8192>;
using RtcmRing = ReceiveRing<1024>;

struct SerialState {
  SerialPort gps{1, 4, 9600, 'N', 8, 1};
  SerialPort rtcm{2, 3, 9600, 'N', 8, 1};
  GpsRing gps_ring;
  RtcmRing rtcm_ring;
  // Virtual 8259 mask registers: bit set = IRQ masked. Master IRQ 0-7, slave IRQ 8-15.
  uint8_t pic_mask_master = 0xFF;
  uint8_t pic_mask_slave = 0xFF;
  // COM 1-4 to device paths (index 0 unused); kept in "vestor.ini", overridden by --comN=.
  std::array<std::string, 5> com_device{"", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  // Correction bytes collected for the next forwarded correction message (up to 32 words).
  std::array<uint8_t, 64> correction_buffer{};
  int16_t correction_count = 0;
};
