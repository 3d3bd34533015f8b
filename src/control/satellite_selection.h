// The satellite enable masks of the SV SELECTION key, shared by the protocols that send them.
#pragma once

#include "control/command_dialog_state.h"

// n = 0 enables every satellite; 1-16 toggle bit n-1 of the first mask, 17-32 bit n-17 of the
// second; any other number changes nothing.
void toggle_satellite(CommandDialogState& s, int n);

struct Vestor;
// KORVANE binary: message 208 with the kept elevation mask code (low 4 bits, high byte of word
// 6, beside the 3 of its low byte) and the two masks; sent by the satellite selection and the
// elevation mask.
void send_korvane_satellite_masks(Vestor& v);
