// Programming a port's line: divisor and line-control values, and the values refused.
#include "serial/uart_config.h"

#include <gtest/gtest.h>

#include "serial/interrupt_mask.h"
#include "serial/serial_state.h"

// These tests pin how baud, parity, data and stop bits become register values, which ones are
// refused, and how settings are read back. The divisor is 115,200 / baud split over two bytes: 300
// baud gives 384, so high 0x01 and low 0x80. Line control adds data bits minus 5, 0x04 for two
// stop bits, and 0x08 for odd or 0x18 for even parity, so 7-O-2 is 2 + 4 + 8 = 0x0E.
TEST(ConfigureUart, ProgramsDivisorLineAndModemControl) {
  struct Case {
    uint32_t baud;
    char parity;
    int data, stop;
    uint8_t low, high, line;
  } cases[] = {
      {9600, 'N', 8, 1, 0x0C, 0x00, 0x03},  {4800, 'N', 8, 1, 24, 0x00, 0x03},
      {300, 'N', 8, 1, 0x80, 0x01, 0x03},   {8, 'N', 8, 1, 0x40, 0x38, 0x03},  // divisor 14400
      {115200, 'N', 8, 1, 0x01, 0x00, 0x03}, {9600, 'O', 8, 1, 0x0C, 0x00, 0x0B},
      {9600, 'e', 8, 1, 0x0C, 0x00, 0x1B},  {9600, 'O', 7, 2, 0x0C, 0x00, 0x0E},
      {19200, 'E', 7, 1, 0x06, 0x00, 0x1A}, {9600, 'n', 5, 1, 0x0C, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baud << " " << c.data << c.parity << c.stop);
    UartRegisters r;
    // Set beforehand, so that the zero expected below must have been written by the call.
    r.interrupt_enable = 0x01;
    ASSERT_EQ(configure_uart(r, 4, c.baud, c.parity, c.data, c.stop), kUartProgrammed);
    EXPECT_EQ(r.interrupt_enable, 0x00);
    EXPECT_EQ(r.divisor_low, c.low);
    EXPECT_EQ(r.divisor_high, c.high);
    EXPECT_EQ(r.line_control, c.line);  // divisor latch access cleared
    EXPECT_EQ(r.modem_control, 0x0B);
  }
}

TEST(ConfigureUart, RefusesValuesTheLineCannotTakeAndLeavesTheRegisters) {
  struct Case {
    int irq;
    uint32_t baud;
    char parity;
    int data, stop;
    int refusal;
  } cases[] = {
      {4, 0, 'N', 8, 1, kUartBadBaud},      {4, 115201, 'N', 8, 1, kUartBadBaud},
      {16, 9600, 'N', 8, 1, kUartBadIrq},   {-1, 9600, 'N', 8, 1, kUartBadIrq},
      {4, 9600, 'X', 8, 1, kUartBadParity}, {4, 9600, 'M', 8, 1, kUartBadParity},
      {4, 9600, 'N', 9, 1, kUartBadDataBits}, {4, 9600, 'N', 4, 1, kUartBadDataBits},
      {4, 9600, 'N', 8, 0, kUartBadStopBits}, {4, 9600, 'N', 8, 3, kUartBadStopBits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.irq << " " << c.baud << " " << c.parity << c.data << c.stop);
    UartRegisters r;
    // A value that no valid case here would produce (9600 baud gives 0x0C), so a refusal that came
    // after the divisor was written would show.
    r.divisor_low = 0x77;
    r.modem_control = 0x0B;
    EXPECT_EQ(configure_uart(r, c.irq, c.baud, c.parity, c.data, c.stop), c.refusal);
    EXPECT_EQ(r.divisor_low, 0x77);
    EXPECT_EQ(r.line_control, 0x00);
  }
}

TEST(ConfigureUart, LineSettingsComeFromTheProgrammedRegisters) {
  UartRegisters r;
  // 115,200 / 14,400 is exactly 8, so this rate survives the round trip. The lower-case parity
  // letter comes back in upper case because only the register bits are kept.
  ASSERT_EQ(configure_uart(r, 3, 14400, 'o', 7, 2), kUartProgrammed);
  LineSettings s = line_settings_from_uart(r);
  EXPECT_EQ(s.baud, 14400u);
  EXPECT_EQ(s.parity, 'O');
  EXPECT_EQ(s.data_bits, 7);
  EXPECT_EQ(s.stop_bits, 2);
  // A baud rate that does not divide evenly runs at 115,200 / divisor, as the UART would.
  ASSERT_EQ(configure_uart(r, 3, 10000, 'E', 8, 1), kUartProgrammed);
  s = line_settings_from_uart(r);
  EXPECT_EQ(s.baud, 10472u);  // divisor 11
  EXPECT_EQ(s.parity, 'E');
}

TEST(IrqVector, MasterAndSlaveLines) {
  struct Case {
    int irq;
    uint16_t vector;
  } cases[] = {{0, 0x08}, {3, 0x0B}, {4, 0x0C}, {7, 0x0F}, {8, 0x70},
               {10, 0x72}, {15, 0x77}, {16, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(irq_vector(c.irq), c.vector) << c.irq;
}
