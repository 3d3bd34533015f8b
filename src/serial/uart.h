// The GPS and RTCM ports: open and close, the receive rings and the byte transmitter.
#pragma once

#include <cstdint>

struct Vestor;

// COM number to I/O base address: 1 0x3F8, 2 0x2F8, 3 0x3E8, 4 0x2E8, else 0 (no port).
uint16_t com_base_address(int com);

int open_gps_port(Vestor& v);
int open_rtcm_port(Vestor& v);
void close_gps_port(Vestor& v);
void close_rtcm_port(Vestor& v);

// Next received byte 0-255, or -1 when the ring is empty.
int gps_ring_get(Vestor& v);
void gps_ring_flush(Vestor& v);
// Next RTCM byte, or -1 when the RTCM port is closed or its ring is empty.
int rtcm_ring_get(Vestor& v);

// Once per main-loop pass: shows or clears the line on the second prompt line that names a
// port whose device is missing or failing.
void serial_housekeeping(Vestor& v);

// Sends one byte on the GPS port; returns the byte, or -1 when nothing answers.
int send_byte(Vestor& v, uint8_t byte);
