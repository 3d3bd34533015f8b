// The GPS and RTCM ports through the rig's loop-back devices: open and close with their side
// effects, the interrupt masks, the receive rings, send_byte, refused settings and the line
// about a missing device.
#include <gtest/gtest.h>

#include "console/screen_output.h"
#include "rig/rig.h"
#include "serial/device_notice.h"
#include "serial/interrupt_mask.h"
#include "serial/uart.h"
#include "serial/uart_config.h"

namespace {

// Counting bytes that wrap from 255 to 0, so the byte at index i of a run begun at 0 is i & 0xFF
// and a lost or swapped byte shows up.
std::vector<uint8_t> bytes_from(int first, size_t count) {
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((first + static_cast<int>(i)) & 0xFF);
  return out;
}

// Fills a line to the 80 columns of a screen row, so that a comparison also catches leftovers
// behind the text. The line may not be longer than 80 characters, as the subtraction is unsigned
// and would wrap.
std::string padded(const std::string& line) { return line + std::string(80 - line.size(), ' '); }

// Reads until the ring answers -1. Bytes come back as 0 to 255, so neither 0x00 nor 0xFF ends the
// loop early.
std::vector<int> drain_gps(Vestor& v) {
  std::vector<int> out;
  for (int b; (b = gps_ring_get(v)) >= 0;) out.push_back(b);
  return out;
}

}  // namespace

TEST(SerialPorts, OpenHandsTheDeviceTheProgrammedLine) {
  Rig rig;
  rig.v.serial.gps.com = 3;
  rig.v.serial.gps.baud = 4800;
  rig.v.serial.gps.parity = 'e';
  rig.v.serial.gps.data_bits = 7;
  rig.v.serial.com_device[3] = "/dev/receiver";
  EXPECT_EQ(open_gps_port(rig.v), 0);
  EXPECT_TRUE(rig.v.serial.gps.open);
  EXPECT_EQ(rig.v.serial.gps.base, 0x3E8);
  EXPECT_EQ(rig.v.serial.gps.uart.interrupt_enable, 0x01);
  // The line control value is put together from 7 data bits (0x02), parity on (0x08) and even
  // parity (0x10); one stop bit adds nothing.
  EXPECT_EQ(rig.v.serial.gps.uart.line_control, 0x1A);
  EXPECT_EQ(rig.serial.device(PortSlot::Gps), "/dev/receiver");
  const LineSettings& s = rig.serial.settings(PortSlot::Gps);
  EXPECT_EQ(s.baud, 4800u);
  // The lower-case 'e' of the settings reaches the device as a capital.
  EXPECT_EQ(s.parity, 'E');
  EXPECT_EQ(s.data_bits, 7);
  EXPECT_EQ(s.stop_bits, 1);
  close_gps_port(rig.v);
  EXPECT_EQ(rig.v.serial.gps.uart.interrupt_enable, 0x00);
  EXPECT_EQ(rig.v.serial.gps.uart.modem_control, 0x00);
}

TEST(SerialPorts, OpeningTheGpsPortClosesRtcmAndEmptiesBothRings) {
  Rig rig;
  open_gps_port(rig.v);
  open_rtcm_port(rig.v);
  rig.feed_gps({1, 2, 3});
  rig.feed_rtcm({4, 5, 6});
  // One byte is taken from each ring and two stay behind, so the -1 after the reopening shows that
  // the rings were emptied, not merely read out.
  EXPECT_EQ(gps_ring_get(rig.v), 1);
  EXPECT_EQ(rtcm_ring_get(rig.v), 4);

  open_gps_port(rig.v);
  EXPECT_TRUE(rig.v.serial.gps.open);
  EXPECT_FALSE(rig.v.serial.rtcm.open);
  EXPECT_FALSE(rig.serial.answering(PortSlot::Rtcm));
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 2);
  EXPECT_EQ(gps_ring_get(rig.v), -1);
  EXPECT_EQ(rtcm_ring_get(rig.v), -1);  // closed
  // A closed port answers -1 whatever its ring holds, so it takes an open port to show that 5 and
  // 6 are really gone.
  open_rtcm_port(rig.v);
  EXPECT_EQ(rtcm_ring_get(rig.v), -1);  // and emptied
  EXPECT_EQ(rig.v.serial.rtcm_ring.write.load(), 0);
}

TEST(SerialPorts, RtcmRingKeepsItsBytesAcrossItsOwnReopenAndIsEmptiedWhileOpen) {
  Rig rig;
  open_gps_port(rig.v);
  open_rtcm_port(rig.v);
  rig.feed_rtcm({7, 8});
  // Only the GPS port's opening empties this ring; 7 and 8 survive here.
  open_rtcm_port(rig.v);  // reopening the RTCM port leaves its ring as it is
  EXPECT_EQ(rtcm_ring_get(rig.v), 7);

  // The GPS port opened while only the RTCM port is open (its COM pending): the RTCM ring is
  // emptied without stopping the RTCM port's reader.
  close_gps_port(rig.v);
  open_rtcm_port(rig.v);
  rig.feed_rtcm({9, 10});
  open_gps_port(rig.v);
  EXPECT_TRUE(rig.v.serial.rtcm.open);
  EXPECT_EQ(rtcm_ring_get(rig.v), -1);
  // A byte arriving after the emptying must be the next one read, which shows that the running
  // reader and the ring still agree on the position.
  rig.feed_rtcm({11});
  EXPECT_EQ(rtcm_ring_get(rig.v), 11);
}

TEST(SerialPorts, ClosingTheGpsPortTakesTheRtcmPortDown) {
  Rig rig;
  rig.v.serial.gps.irq = 4;
  rig.v.serial.rtcm.irq = 10;
  EXPECT_EQ(irq_is_masked(rig.v, 4), 1);
  EXPECT_EQ(irq_is_masked(rig.v, 10), 1);
  open_gps_port(rig.v);
  open_rtcm_port(rig.v);
  // IRQ 0 to 7 map to vectors from 0x08 and IRQ 8 to 15 to vectors from 0x70: 4 gives 0x0C, and 10
  // gives 0x70 + 2 = 0x72.
  EXPECT_EQ(rig.v.serial.gps.vector, 0x0C);
  EXPECT_EQ(rig.v.serial.rtcm.vector, 0x72);
  EXPECT_EQ(irq_is_masked(rig.v, 4), 0);
  EXPECT_EQ(irq_is_masked(rig.v, 10), 0);
  // A cleared bit lets the line through. IRQ 4 clears bit 4 of the master mask (0xFF to 0xEF), IRQ
  // 10 clears bit 2 of the slave mask (0xFF to 0xFB).
  EXPECT_EQ(rig.v.serial.pic_mask_master, 0xEF);
  EXPECT_EQ(rig.v.serial.pic_mask_slave, 0xFB);
  rig.feed_rtcm({1});

  close_gps_port(rig.v);
  EXPECT_FALSE(rig.v.serial.gps.open);
  EXPECT_FALSE(rig.v.serial.rtcm.open);
  EXPECT_EQ(rtcm_ring_get(rig.v), -1);
  // Both lines are masked again, the RTCM one too, although only the GPS port was closed by name.
  EXPECT_EQ(rig.v.serial.pic_mask_master, 0xFF);
  EXPECT_EQ(rig.v.serial.pic_mask_slave, 0xFF);
  close_gps_port(rig.v);  // closing a closed port does nothing
  close_rtcm_port(rig.v);
}

TEST(SerialPorts, MaskOperationsTouchOnlyExistingLines) {
  Rig rig;
  unmask_irq(rig.v, 3);
  unmask_irq(rig.v, 12);
  // IRQ 3 is bit 3 of the master mask and IRQ 12 is bit 4 of the slave mask.
  EXPECT_EQ(rig.v.serial.pic_mask_master, 0xF7);
  EXPECT_EQ(rig.v.serial.pic_mask_slave, 0xEF);
  mask_irq(rig.v, 3);
  EXPECT_EQ(rig.v.serial.pic_mask_master, 0xFF);
  // Numbers outside 0 to 15 must change neither mask; the two checks after the loop find them as
  // the valid calls left them.
  for (int irq : {-1, 16, 255}) {
    unmask_irq(rig.v, irq);
    mask_irq(rig.v, irq);
    EXPECT_EQ(irq_is_masked(rig.v, irq), 0) << irq;  // not offered as free
  }
  EXPECT_EQ(rig.v.serial.pic_mask_master, 0xFF);
  EXPECT_EQ(rig.v.serial.pic_mask_slave, 0xEF);
}

TEST(SerialPorts, FullGpsRingKeepsItsBytesAndMarksTheGap) {
  Rig rig;
  open_gps_port(rig.v);
  // 8,191 unread bytes are all kept, in order.
  rig.feed_gps(bytes_from(0, 8191));
  std::vector<int> got = drain_gps(rig.v);
  ASSERT_EQ(got.size(), 8191u);
  EXPECT_EQ(got.front(), 0);
  EXPECT_EQ(got.back(), 8190 & 0xFF);
  EXPECT_FALSE(rig.v.serial.gps_gap);

  // Bytes that find the ring full are counted as lost; what it holds is kept, and the first
  // byte stored after them is marked as coming after a gap.
  open_gps_port(rig.v);
  // 8,196 bytes are fed to a ring that keeps 8,191: the newest five are dropped and the oldest
  // stay.
  rig.feed_gps(bytes_from(0, 8191 + 5));
  EXPECT_EQ(rig.v.serial.gps_ring.lost.load(), 5u);
  // Taking one byte frees one place, which 0xAB then fills as the first byte stored after the
  // loss.
  EXPECT_EQ(gps_ring_get(rig.v), 0);
  rig.feed_gps({0xAB});
  // The bytes from before the loss come out first, 8,190 of them, and the flag must stay down
  // until 0xAB itself is read.
  for (int i = 1; i < 8191; ++i) ASSERT_EQ(gps_ring_get(rig.v), i & 0xFF);
  EXPECT_FALSE(rig.v.serial.gps_gap) << "no byte before the gap is marked";
  EXPECT_EQ(gps_ring_get(rig.v), 0xAB);
  EXPECT_TRUE(rig.v.serial.gps_gap);
  rig.v.serial.gps_gap = false;

  rig.feed_gps({1, 2, 3});
  // The flush drops the three unread bytes, and the next one fed must be read normally.
  gps_ring_flush(rig.v);
  EXPECT_EQ(gps_ring_get(rig.v), -1);
  rig.feed_gps({4});
  EXPECT_EQ(gps_ring_get(rig.v), 4);
}

TEST(SerialPorts, RtcmRingHoldsOneLessThanItsSizeAndFeedsTheCorrectionCapture) {
  Rig rig;
  open_gps_port(rig.v);
  open_rtcm_port(rig.v);
  // 1,024 bytes are one more than the ring can hold, so the last is counted as lost and 1,023 can
  // be read.
  rig.feed_rtcm(bytes_from(0, 1024));
  EXPECT_EQ(rig.v.serial.rtcm_ring.lost.load(), 1u);
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(rtcm_ring_get(rig.v), i & 0xFF);
  EXPECT_EQ(rtcm_ring_get(rig.v), -1);

  rig.v.shell.correction_capture_file = std::fopen(rig.path("rtcm.cap").c_str(), "wb");
  ASSERT_NE(rig.v.shell.correction_capture_file, nullptr);
  rig.feed_rtcm({0x66, 0x00, 0x59});
  // Empties the ring before the file is closed, so that all three bytes have been handled by then.
  while (rtcm_ring_get(rig.v) >= 0) {
  }
  std::fclose(rig.v.shell.correction_capture_file);
  // The program must not be left holding a pointer to a closed file.
  rig.v.shell.correction_capture_file = nullptr;
  // The length is given because the text has a zero byte in it and would otherwise end there.
  EXPECT_EQ(rig.read_file("rtcm.cap"), std::string("\x66\x00\x59", 3));
}

TEST(SerialPorts, SendByteNeedsAnOpenAnsweringDevice) {
  Rig rig;
  EXPECT_EQ(send_byte(rig.v, 0x41), -1);  // closed
  // 0x3F8 is the base address of COM1 and 0x2F8 that of COM2. A probe answers 1 only while the
  // port there is open and its device is present.
  EXPECT_EQ(probe_uart(rig.v, 0x3F8), 0);
  open_gps_port(rig.v);
  EXPECT_EQ(probe_uart(rig.v, 0x3F8), 1);
  EXPECT_EQ(probe_uart(rig.v, 0x2F8), 0);  // the RTCM port is closed
  EXPECT_EQ(send_byte(rig.v, 0x41), 0x41);
  // 0xFF must come back as 255, distinct from the -1 that reports a failure.
  EXPECT_EQ(send_byte(rig.v, 0xFF), 0xFF);
  rig.serial.set_missing(PortSlot::Gps, true, "No such device");
  EXPECT_EQ(probe_uart(rig.v, 0x3F8), 0);
  EXPECT_EQ(send_byte(rig.v, 0x42), -1);
  rig.serial.set_missing(PortSlot::Gps, false);
  EXPECT_EQ(send_byte(rig.v, 0x43), 0x43);
  // 0x42 is missing: a byte refused while the device was away is not kept and sent later.
  EXPECT_EQ(rig.take_sent_gps(), (std::vector<uint8_t>{0x41, 0xFF, 0x43}));
}

// Each case spoils a single setting of an otherwise usable port, so the message can only come from
// that setting.
TEST(SerialPorts, RefusedSettingsLeaveThePortClosedWithAMessage) {
  struct Case {
    const char* what;
    void (*set)(SerialPort&);
    const char* message;
  } cases[] = {
      {"baud 0", [](SerialPort& p) { p.baud = 0; }, "GPS PORT COM1 NOT OPENED: BAUD RATE 0 CANNOT BE SET"},
      {"baud 230400", [](SerialPort& p) { p.baud = 230400; },
       "GPS PORT COM1 NOT OPENED: BAUD RATE 230400 CANNOT BE SET"},
      {"irq 16", [](SerialPort& p) { p.irq = 16; }, "GPS PORT COM1 NOT OPENED: IRQ 16 DOES NOT EXIST"},
      {"parity x", [](SerialPort& p) { p.parity = 'x'; },
       "GPS PORT COM1 NOT OPENED: PARITY x IS NOT N, O OR E"},
      {"parity 0", [](SerialPort& p) { p.parity = '\0'; },
       "GPS PORT COM1 NOT OPENED: PARITY 0x00 IS NOT N, O OR E"},
      {"data 9", [](SerialPort& p) { p.data_bits = 9; }, "GPS PORT COM1 NOT OPENED: DATA BITS 9 CANNOT BE SET"},
      {"stop 3", [](SerialPort& p) { p.stop_bits = 3; }, "GPS PORT COM1 NOT OPENED: STOP BITS 3 CANNOT BE SET"},
      {"com 5", [](SerialPort& p) { p.com = 5; }, "GPS PORT COM5 NOT OPENED: NO SUCH PORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    c.set(rig.v.serial.gps);
    // Parks the text position below the message row; the checks at the end of the loop expect it
    // back here after the message is written.
    rig.v.host.screen.set_position(43, 1);
    int bells = rig.screen.bell_count();
    EXPECT_NE(open_gps_port(rig.v), 0);
    EXPECT_FALSE(rig.v.serial.gps.open);
    // The settings are refused before the device is tried at all.
    EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 0);
    // The interrupt line stays masked after a refusal. IRQ 16 is the exception, because a line
    // that does not exist answers 0.
    EXPECT_EQ(irq_is_masked(rig.v, rig.v.serial.gps.irq), rig.v.serial.gps.irq > 15 ? 0 : 1);
    EXPECT_EQ(rig.row(42).substr(0, std::string(c.message).size()), c.message);
    EXPECT_EQ(rig.screen.bell_count(), bells + 1);
    // The caller's port line goes where it put the text position.
    EXPECT_EQ(rig.screen.row(), 43);
    EXPECT_EQ(rig.screen.col(), 1);
  }
  Rig rig;
  // The RTCM port goes through the same refusal and names itself in the message, while the GPS
  // port is open.
  rig.v.serial.rtcm.baud = 0;
  open_gps_port(rig.v);
  EXPECT_NE(open_rtcm_port(rig.v), 0);
  EXPECT_FALSE(rig.v.serial.rtcm.open);
  EXPECT_EQ(rig.row(42).substr(0, 52), "RTCM PORT COM2 NOT OPENED: BAUD RATE 0 CANNOT BE SET");
}

TEST(SerialPorts, SecondPromptLineNamesAMissingDeviceUntilItAnswers) {
  Rig rig;
  rig.v.serial.com_device[2] = "/dev/reference-station";
  open_gps_port(rig.v);
  open_rtcm_port(rig.v);
  serial_housekeeping(rig.v);
  // Nothing wrong: the line names the GPS port's device.
  EXPECT_EQ(rig.row(42), padded("GPS PORT COM1 /dev/ttyS0"));

  rig.v.host.screen.set_position(20, 70);
  rig.serial.set_missing(PortSlot::Rtcm, true, "Permission denied");
  serial_housekeeping(rig.v);
  // The text is 56 characters long, so four blanks fill the 60 that are read.
  EXPECT_EQ(rig.text(42, 1, 60), "RTCM PORT COM2 /dev/reference-station: Permission denied" + std::string(4, ' '));
  // With both devices missing the GPS port takes the line. Its text is 51 characters against 56
  // before, so the whole row is compared to catch a leftover end.
  rig.serial.set_missing(PortSlot::Gps, true, "No such file or directory");
  serial_housekeeping(rig.v);
  const std::string gps_line = "GPS PORT COM1 /dev/ttyS0: No such file or directory";
  EXPECT_EQ(rig.row(42), gps_line + std::string(80 - gps_line.size(), ' '));
  EXPECT_EQ(rig.screen.row(), 20);  // the text position is left where it was
  EXPECT_EQ(rig.screen.col(), 70);
  EXPECT_EQ(send_byte(rig.v, 0x55), -1);

  rig.serial.set_missing(PortSlot::Gps, false);
  rig.serial.set_missing(PortSlot::Rtcm, false);
  serial_housekeeping(rig.v);
  EXPECT_EQ(rig.row(42), padded("GPS PORT COM1 /dev/ttyS0"));

  // A long device path is shortened from its start so the error text still shows.
  rig.v.serial.com_device[1] = "/dev/serial/by-id/usb-Bench_Adapter_Serial_Converter_A9XK3Q2M-if00-port0";
  open_gps_port(rig.v);
  rig.serial.set_missing(PortSlot::Gps, true, "No such file or directory");
  serial_housekeeping(rig.v);
  std::string line = rig.text(42, 1, 78);
  EXPECT_EQ(line.substr(0, 17), "GPS PORT COM1 ...");
  // The error text keeps its full length and ends in column 78; only the path gives way, down to
  // its last characters.
  EXPECT_EQ(line.substr(78 - 33), "-port0: No such file or directory");

  // A message another part of the program wrote over the line is not cleared.
  put_text_at(rig.v, "MSG 1180: STATUS: READY", 42, 1);
  rig.serial.set_missing(PortSlot::Gps, false);
  serial_housekeeping(rig.v);
  EXPECT_EQ(rig.text(42, 1, 23), "MSG 1180: STATUS: READY");
}

TEST(SerialPorts, SecondPromptLineComesBackAfterARepaint) {
  Rig rig;
  rig.start();
  rig.run();  // the loop opens the GPS port
  rig.serial.set_missing(PortSlot::Gps, true, "No such file or directory");
  rig.run();
  const std::string gps_line = padded("GPS PORT COM1 /dev/ttyS0: No such file or directory");
  ASSERT_EQ(rig.row(42), gps_line);
  for (const char* key : {"c", "M-F4"}) {  // C repaints, a colour key clears the screen
    rig.press(key);
    rig.run();
    EXPECT_EQ(rig.row(42), gps_line) << key;
  }
  rig.serial.set_missing(PortSlot::Gps, false);
  rig.run();
  // A repaint after the device has returned must bring back the plain line, not the error shown
  // earlier.
  rig.press("c");
  rig.run();
  EXPECT_EQ(rig.row(42), padded("GPS PORT COM1 /dev/ttyS0"));
}

TEST(SerialPorts, ALongDeviceLineIsClearedWhenTheCaptureCountWasWrittenOverItsEnd) {
  Rig rig;
  rig.v.serial.com_device[1] = "/dev/serial/by-id/usb-Bench_Adapter_Serial_Converter_A9XK3Q2M-if00-port0";
  open_gps_port(rig.v);
  rig.serial.set_missing(PortSlot::Gps, true, "No such file or directory");
  serial_housekeeping(rig.v);
  // The index counts from 0, so a value above 62 means the text reaches column 64 or beyond, and
  // the byte count put at column 63 covers its end.
  ASSERT_GT(rig.text(42, 1, 78).find_last_not_of(' '), 62u);
  // While recording, the capture byte count shares the row from column 63.
  put_text_at(rig.v, "BYTES: 1024", 42, 63);
  rig.serial.set_missing(PortSlot::Gps, false);
  serial_housekeeping(rig.v);
  // This path is too long even without an error text, so the plain line is shortened too.
  // Comparing the full row shows that neither the old error nor the byte count is left.
  const std::string back = device_notice_text(rig.v);
  EXPECT_EQ(back.substr(0, 17), "GPS PORT COM1 ...");
  EXPECT_EQ(rig.row(42), padded(back));
}

TEST(SerialPorts, AComNumberWithoutADeviceIsSaidOnTheSecondPromptLine) {
  struct Case {
    const char* ini;
    std::string line;  // row 42, blanks dropped at the end
  } cases[] = {
      {"GPS  COM9 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n",
       "GPS PORT COM9 NOT OPENED: NO SUCH PORT (COM1-COM4)"},
      {"GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM7 IRQ3 9600 N 8 1\n",
       "RTCM PORT COM7 NOT OPENED: NO SUCH PORT (COM1-COM4)"},
      // COM 0 is how a port is switched off: nothing to say about it.
      {"GPS  COM0 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Rig rig;
    // The settings file has to be there before start(); the ports are opened later, in run().
    rig.write_file("vestor.ini", c.ini);
    rig.start();
    rig.run();
    std::string row = rig.row(42);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
    // empty text that the COM 0 case expects.
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.line);
    // These lines come without a bell, unlike the refused settings, which ring once.
    EXPECT_EQ(rig.screen.bell_count(), 0);
  }
}
