// The KORVANE binary dispatcher: handles each good frame received in the KORVANE binary protocol.
#pragma once

#include "binproto/word_access.h"

struct Vestor;

// Given the receive frame buffer holding one complete frame whose checksums are correct.
void dispatch_korvane_frame(Vestor& v, FrameView frame);
