// The binary frame collector: takes received bytes one at a time, finds frames, checks them and
// hands good ones to the dispatcher of the selected protocol.
#pragma once

#include <cstdint>

struct Vestor;

void consume_binary_byte(Vestor& v, uint8_t byte);
void reset_frame_collector(Vestor& v);
