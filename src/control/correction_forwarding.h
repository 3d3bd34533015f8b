// Forwarding the reference station's correction bytes from the RTCM port into the receiver,
// wrapped in the receiver family's correction message (KORVANE 210, TALVEX 1351) and paced to at
// most one message per 11 timer ticks.
#pragma once

#include <cstdint>

struct Vestor;

// Correction length L in data words: each message carries 2 x L correction bytes.
constexpr int16_t kCorrectionLengthMin = 1;
constexpr int16_t kCorrectionLengthMax = 32;

// One step, run by the main loop on every pass while the RTCM port is set and a binary
// protocol is selected: takes at most one byte from the RTCM ring and sends a message once
// 2 x L usable bytes (0x40-0x7F) are held.
// Returns true when it took a byte.
bool forward_corrections(Vestor& v);

// The correction length to keep for an operator's entry: 0 becomes 2, 1-32 is taken, and any
// other entry is refused, keeping the current length.
int16_t accept_correction_length(int16_t entry, int16_t current);
