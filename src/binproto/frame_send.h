// Building and sending binary frames: every frame to the receiver is built in the single
// outgoing frame buffer, completed with both checksums and sent byte by byte on the GPS port.
#pragma once

#include <cstdint>
#include <string>

struct Vestor;

// Prepares a default header in the outgoing frame buffer for a frame of `total_words` words
// (header, data and data checksum): clears those words, then word 1 = sync, word 2 = number,
// word 3 = total_words - 6 (0 for 5 or fewer) and a flags high byte of 0x10 (log request).
void begin_binary_frame(Vestor& v, uint16_t number, int total_words);

// Fills words 5 and 6+N of the outgoing frame buffer, sends the frame (10 bytes when N is 0,
// 2 x (N + 6) otherwise), shows it in the link status field and refreshes the counter table
// while the menu is hidden. A word count that would reach past the buffer sends nothing.
void send_binary_message(Vestor& v);

// The 9-character link status text of a frame sent with this number and flags word.
std::string link_status_text(uint16_t number, uint16_t flags);
