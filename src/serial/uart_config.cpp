/*
 * Converts between a port's settings and UART register values, and words the reason when settings
 * are refused. configure_uart tests every setting before its first register write, so the UART
 * ends up either fully programmed or untouched. uart_refusal_message takes the refusal code and
 * reads the offending value from the SerialPort, which must therefore still hold the settings that
 * were tried.
 */
#include "serial/uart_config.h"

#include <cctype>
#include <cstdio>

#include "serial/serial_state.h"

namespace {

constexpr uint8_t kDivisorLatchAccess = 0x80;
constexpr uint8_t kModemDtrRtsOut2 = 0x0B;

// Line-control parity bits for a parity letter; -1 for a letter the line cannot take.
int parity_bits(char parity) {
  switch (std::toupper(static_cast<unsigned char>(parity))) {
    case 'N': return 0x00;
    case 'O': return 0x08;
    case 'E': return 0x18;
    default: return -1;
  }
}

}  // namespace

int configure_uart(UartRegisters& uart, int irq, uint32_t baud, char parity, int data_bits,
                   int stop_bits) {
  // Zero is tested first because it guards the division; the quotient is 0 for a baud above
  // kUartClock.
  if (baud == 0 || kUartClock / baud == 0) return kUartBadBaud;
  if (irq < 0 || irq > 15) return kUartBadIrq;
  int pbits = parity_bits(parity);
  if (pbits < 0) return kUartBadParity;
  if (data_bits < 5 || data_bits > 8) return kUartBadDataBits;
  if (stop_bits < 1 || stop_bits > 2) return kUartBadStopBits;

  uart.interrupt_enable = 0;
  uart.line_control = kDivisorLatchAccess;
  // Integer division drops the remainder: 9600 gives 12, and 110 gives 1047 (0x417), stored as low
  // 0x17 and high 0x04.
  uint32_t divisor = kUartClock / baud;
  uart.divisor_low = static_cast<uint8_t>(divisor & 0xFF);
  uart.divisor_high = static_cast<uint8_t>((divisor >> 8) & 0xFF);
  uart.modem_control = kModemDtrRtsOut2;
  // This write also ends divisor access, since the 0x1F mask keeps bit 7 clear. Seven data bits,
  // even parity and 2 stop bits give 0x18 | 0x04 | 0x02 = 0x1E.
  uart.line_control =
      static_cast<uint8_t>((pbits | (stop_bits - 1) << 2 | (data_bits - 5)) & 0x1F);
  return kUartProgrammed;
}

std::string uart_refusal_message(const char* port_name, const SerialPort& port, int refusal) {
  char reason[48];
  switch (refusal) {
    case kUartBadBaud:
      std::snprintf(reason, sizeof reason, "BAUD RATE %lu CANNOT BE SET",
                    static_cast<unsigned long>(port.baud));
      break;
    case kUartBadIrq:
      std::snprintf(reason, sizeof reason, "IRQ %d DOES NOT EXIST", port.irq);
      break;
    case kUartBadParity:
      if (std::isprint(static_cast<unsigned char>(port.parity)))
        std::snprintf(reason, sizeof reason, "PARITY %c IS NOT N, O OR E", port.parity);
      else
        std::snprintf(reason, sizeof reason, "PARITY 0x%02X IS NOT N, O OR E",
                      static_cast<unsigned>(static_cast<unsigned char>(port.parity)));
      break;
    case kUartBadDataBits:
      std::snprintf(reason, sizeof reason, "DATA BITS %d CANNOT BE SET", port.data_bits);
      break;
    case kUartBadStopBits:
      std::snprintf(reason, sizeof reason, "STOP BITS %d CANNOT BE SET", port.stop_bits);
      break;
    default:
      std::snprintf(reason, sizeof reason, "NO SUCH PORT");
      break;
  }
  char text[96];
  std::snprintf(text, sizeof text, "%s PORT COM%d NOT OPENED: %s\a", port_name, port.com, reason);
  return text;
}

LineSettings line_settings_from_uart(const UartRegisters& uart) {
  LineSettings s;
  uint32_t divisor = static_cast<uint32_t>(uart.divisor_low) |
                     static_cast<uint32_t>(uart.divisor_high) << 8;
  // The result can differ from the baud asked for: 50000 programs divisor 2, which reads back as
  // 57600.
  s.baud = divisor == 0 ? 0 : kUartClock / divisor;
  switch (uart.line_control & 0x18) {
    case 0x08: s.parity = 'O'; break;
    case 0x18: s.parity = 'E'; break;
    default: s.parity = 'N'; break;
  }
  s.data_bits = (uart.line_control & 0x03) + 5;
  s.stop_bits = (uart.line_control & 0x04) ? 2 : 1;
  return s;
}
