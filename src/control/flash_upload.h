// The flash upload (Ctrl+Alt+S): a program image to the receiver at 38,400 baud. Fast mode
// streams a file as it is; slow mode sends the image's init block and then each block the
// receiver asks for in its status message 1180, resending on request, until the receiver
// reports the upload complete. Every way out ends with its message on the second prompt line
// and the GPS port back at its configured speed.
#pragma once

#include <cstdint>
#include <string>

#include "binproto/word_access.h"

struct Vestor;

// The GPS port's speed for the whole upload.
constexpr uint32_t kFlashBaud = 38400;
// A slow upload ends when the receiver has sent no status message for this long.
constexpr double kFlashQuietSeconds = 30.0;

void flash_upload(Vestor& v);

// "MSG 1180: STATUS: %s " with the text of a flash status.
std::string flash_status_line(uint16_t status);
// That line on the second prompt line, then a wait of 0.5 s.
void show_flash_status(Vestor& v, uint16_t status);
