// How a receiver dialog sends its TALVEX binary command: the one send sequence, and the mark
// that the dialog sent (the shell's restart handling and key follow-ups read it).
#pragma once

#include <cstdint>

struct Vestor;

void send_dialog_command(Vestor& v, uint16_t number);
