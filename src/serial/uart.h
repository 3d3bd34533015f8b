// The GPS and RTCM ports: open and close, the receive rings and the byte transmitter.
#pragma once

#include <cstdint>
#include <string>

#include "host/serial_host.h"

struct Vestor;
struct SerialPort;

// COM number to I/O base address: 1 0x3F8, 2 0x2F8, 3 0x3E8, 4 0x2E8, else 0 (no port).
uint16_t com_base_address(int com);

// The device path a port opens: the demo receiver's for the GPS port while the demo runs, else
// the device its COM number maps to for this run (empty for no port).
const std::string& port_device(const Vestor& v, PortSlot slot);

// Open the port on its COM number's device with its settings; 0, or a refusal code (see
// uart_config.h) after a message on the second prompt line when a setting cannot be taken.
// Opening the GPS port closes both ports first and empties both rings.
int open_gps_port(Vestor& v);
int open_rtcm_port(Vestor& v);
// Opens the GPS port as above and writes "GPS PORT: COMn IRQnn LOC xxx " at the text position.
void open_gps_port_named(Vestor& v);
// Writes "<name> PORT: COMn IRQnn LOC xxx " for the port at the text position.
void write_port_name(Vestor& v, const char* name, const SerialPort& port);
// Closing the GPS port closes the RTCM port too.
void close_gps_port(Vestor& v);
void close_rtcm_port(Vestor& v);

// Next received byte 0-255, or -1 when the ring is empty.
// The next received byte, or -1. A byte that follows bytes lost to a full ring sets
// `v.serial.gps_gap`.
int gps_ring_get(Vestor& v);
void gps_ring_flush(Vestor& v);
// Next RTCM byte, or -1 when the RTCM port is closed or its ring is empty.
int rtcm_ring_get(Vestor& v);

// Once per main-loop pass: shows or clears the line on the second prompt line that names a
// port whose device is missing or failing.
void serial_housekeeping(Vestor& v);

// Sends one byte on the GPS port; returns the byte, or -1 when nothing answers (the port is
// closed, its device is missing, or the device took no byte within the transmit bound).
int send_byte(Vestor& v, uint8_t byte);
// Sends a byte on the GPS port only when the port takes it at once (recorded in the capture
// then); false when it would wait or the port does not answer.
bool send_byte_now(Vestor& v, uint8_t byte);

// What answers at an I/O base: 1 an open port whose device answers, 2 a plain latch (never on
// this host), 0 nothing (no open port there, or its device is missing).
int probe_uart(Vestor& v, uint16_t base);
