// Where the received almanac, frequency-standard and flash-upload status messages are handed:
// the almanac store (1040), the frequency-standard stores (1110, 1160) and the flash-upload
// status handler (1180). Each takes the received frame cut to its record; the file tools
// (src/files/) define them.
#pragma once

#include "binproto/word_access.h"

struct Vestor;

void store_almanac_message(Vestor& v, FrameView frame);
void store_frequency_parameters(Vestor& v, FrameView frame);
void store_frequency_table(Vestor& v, FrameView frame);
void flash_upload_status(Vestor& v, FrameView frame);
