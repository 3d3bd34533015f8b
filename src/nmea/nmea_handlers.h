// The sentence handlers: each converts the fields it needs, keeps them in the NMEA solution
// state or the satellite tables and writes them on the data screen. The dispatcher has
// counted the sentence before it calls one.
#pragma once

#include "nmea/nmea_fields.h"

struct Vestor;

// Position, time and motion (nmea_position_pages.cpp).
void handle_gga(Vestor& v, const NmeaFields& f);
void handle_gll(Vestor& v, const NmeaFields& f);
void handle_rmc(Vestor& v, const NmeaFields& f);
void handle_vtg(Vestor& v, const NmeaFields& f);
void handle_zda(Vestor& v, const NmeaFields& f);
void handle_alt(Vestor& v, const NmeaFields& f);

// Satellites and channels (nmea_satellite_pages.cpp).
void handle_gsa(Vestor& v, const NmeaFields& f);
void handle_gsv(Vestor& v, const NmeaFields& f);
void handle_zch(Vestor& v, const NmeaFields& f);

// The receiver's proprietary reports (nmea_receiver_pages.cpp).
void handle_bit(Vestor& v, const NmeaFields& f);
void handle_com(Vestor& v, const NmeaFields& f);
void handle_dgp(Vestor& v, const NmeaFields& f);
void handle_err(Vestor& v, const NmeaFields& f);

// Writes a text in the alert colour (the menu description colour), then returns to the main
// data colour.
void put_alert_at(Vestor& v, const char* text, int row, int col);
