#include "binproto/frame_collector.h"

#include "vestor.h"

// Placeholder until frame assembly lands.
void consume_binary_byte(Vestor&, uint8_t) {}
void reset_frame_collector(Vestor&) {}
