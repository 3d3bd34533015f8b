// Storing the receiver's almanac in KORVANE binary: each message 104 becomes a ready-made
// message 205 frame (86 bytes) in the almanac store; when every record announced by message
// 105 has come, the store is written to "ALMANAC.GPS".
#pragma once

#include <cstdint>
#include <span>

#include "binproto/word_access.h"

struct Vestor;

// A message 104 whose word 6 is not 0: shows the progress line, appends its record and writes
// the file after the last one.
void take_korvane_almanac_record(Vestor& v, FrameView frame);
