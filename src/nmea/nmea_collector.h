// The NMEA sentence collector: takes received bytes one at a time, finds each sentence from its
// '$' to its CR LF, checks its checksum, echoes it on the prompt line and dispatches it.
#pragma once

#include <cstdint>

struct Vestor;

void consume_nmea_byte(Vestor& v, uint8_t byte);
// Empties the collector: outside a sentence, its buffers blank. Used wherever the byte stream
// jumps (start-up, a new playback, a step back, the end of a playback).
void reset_nmea_collector(Vestor& v);

// One transmitted checksum digit: '0'-'9' and 'A'-'F' give 0-15; any other byte (lower-case
// digits included) is taken as it is, so such a checksum never matches.
uint8_t nmea_checksum_digit(uint8_t b);
