// The NMEA sentence collector: takes received bytes one at a time and handles whole sentences.
#pragma once

#include <cstdint>

struct Vestor;

void consume_nmea_byte(Vestor& v, uint8_t byte);
// Empties the collector: outside a sentence, its buffers blank.
void reset_nmea_collector(Vestor& v);
