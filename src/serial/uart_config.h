// Programming a port's line: the divisor and line-control values, the checks that keep a value
// the line cannot take from being programmed, and the line settings the host applies.
#pragma once

#include <cstdint>
#include <string>

#include "host/serial_host.h"

struct UartRegisters;
struct SerialPort;

// Results of configure_uart: 0 programmed, else the setting that could not be taken.
enum UartRefusal : int {
  kUartProgrammed = 0,
  kUartBadBaud = 1,      // 0, or above 115,200 (divisor 0)
  kUartBadIrq = 2,       // outside 0-15
  kUartBadParity = 3,    // not N, O or E in either case
  kUartBadDataBits = 4,  // outside 5-8
  kUartBadStopBits = 5,  // not 1 or 2
  kUartNoPort = 6,       // a COM number outside 1-4 (checked by the open operations)
};

constexpr uint32_t kUartClock = 115200;  // baud rate of divisor 1

// Programs a UART: interrupt enable 0, divisor 115,200 / baud, modem control 0x0B (DTR, RTS,
// OUT2), line control (parity | (stop - 1) << 2 | (data - 5)) & 0x1F. Returns 0, or a
// UartRefusal leaving the registers untouched when a value cannot be programmed.
int configure_uart(UartRegisters& uart, int irq, uint32_t baud, char parity, int data_bits,
                   int stop_bits);

// The operator's message for a refused port, e.g. "GPS PORT COM1 NOT OPENED: IRQ 16 DOES NOT
// EXIST" followed by a bell.
std::string uart_refusal_message(const char* port_name, const SerialPort& port, int refusal);

// The line the registers describe: baud 115,200 / divisor, parity, data and stop bits.
LineSettings line_settings_from_uart(const UartRegisters& uart);
