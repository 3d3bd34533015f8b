// The KORVANE position-hold initialisation: the position last reported and the initialisation
// altitude sent back to the receiver (message 201, control word 0x000A). Sent by the altitude
// and navigation validity commands and by the navigation status when the receiver falls back
// to acquisition.
#pragma once

struct Vestor;

// In KORVANE binary sends message 201; in the TALVEX protocols sends nothing.
void send_korvane_position_init(Vestor& v);

// Message 201 of 30 data words with the control word in word 6, prepared in the outgoing
// frame buffer; the caller stores its fields and sends it.
void begin_korvane_initialisation(Vestor& v, unsigned control_word);
