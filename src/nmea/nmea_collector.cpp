#include "nmea/nmea_collector.h"

#include "vestor.h"

// Placeholder until sentence assembly lands.
void consume_nmea_byte(Vestor&, uint8_t) {}

// Placeholder until sentence assembly lands.
void reset_nmea_collector(Vestor&) {}
