// Shift+F1, the serial settings of the receiver's own ports (not the PC's): the baud and parity
// codes of both receiver families, the auxiliary port questions of the KORVANE receivers and
// the TALVEX binary host and auxiliary port command.
#pragma once

#include <cstdint>
#include <optional>

struct Vestor;

// The receiver's code for a baud rate or parity letter (any case), or nothing when the
// family has none.
std::optional<uint16_t> talvex_baud_code(int32_t baud);
std::optional<uint16_t> korvane_baud_code(int32_t baud);
std::optional<uint16_t> talvex_parity_code(char parity);
std::optional<uint16_t> korvane_parity_code(char parity);

struct AuxPortSettings {
  int32_t baud = 9600;
  char parity = 'N';  // upper case
  int16_t data_bits = 8;
  int16_t stop_bits = 1;
};

// The KORVANE auxiliary port questions. A rate or parity the receiver has no code for shows
// "INVALID PORT SETTINGS"; that and a cancelled question give nothing.
std::optional<AuxPortSettings> ask_aux_port(Vestor& v);

// TALVEX binary: message 1330 with the ports the operator chose to modify.
void talvex_port_settings(Vestor& v);
// KORVANE binary: message 217 with the auxiliary port's codes.
void korvane_aux_port_settings(Vestor& v);
// KORVANE NMEA: the ICOM sentence with baud rate, parity, stop bits and data bits.
void korvane_nmea_aux_port_settings(Vestor& v);
