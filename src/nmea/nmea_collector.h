// The NMEA sentence collector: takes received bytes one at a time and handles whole sentences.
#pragma once

#include <cstdint>

struct Vestor;

void consume_nmea_byte(Vestor& v, uint8_t byte);
