// The NMEA sentence collector: takes received bytes one at a time, finds each sentence from its
// '$' to its CR LF, checks its checksum, echoes it on the prompt line and dispatches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct Vestor;

void consume_nmea_byte(Vestor& v, uint8_t byte);
// Takes bytes from the start of `bytes` as consume_nmea_byte would, one by one, up to and
// including the byte that ends a sentence (or makes the pause come on), counting each in
// `position` before it is handled. Returns the bytes taken. With `next_sentence_too`, a
// sentence that lay whole among the bytes may be followed by the next one in the same call
// while that says so, asked after each such sentence.
size_t consume_nmea_bytes(Vestor& v, std::span<const uint8_t> bytes, int64_t& position,
                          bool (*next_sentence_too)(const Vestor&) = nullptr);
// Empties the collector: outside a sentence, its buffers blank. Used wherever the byte stream
// jumps (start-up, a new playback, a step back, the end of a playback).
void reset_nmea_collector(Vestor& v);

// One transmitted checksum digit: '0'-'9' and 'A'-'F' give 0-15; any other byte (lower-case
// digits included) is taken as it is, so such a checksum never matches.
uint8_t nmea_checksum_digit(uint8_t b);
