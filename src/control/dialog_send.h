// How a receiver dialog sends its binary command, and the mark that the dialog sent (the
// shell's restart handling and key follow-ups read it).
#pragma once

#include <cstdint>

struct Vestor;

void send_dialog_command(Vestor& v, uint16_t number);

// KORVANE binary: the frame built in the outgoing frame buffer (begin_binary_frame) is counted
// under `number` and sent.
void send_korvane_dialog_frame(Vestor& v, uint16_t number);

// NMEA: the initialisation sentence ($PTQXINIT), counted as INIT, then the command pause.
void send_init_sentence(Vestor& v, const char* text);

// The pause after an NMEA command, so that the sentence shown can be read.
constexpr float kNmeaCommandPause = 1.5f;
