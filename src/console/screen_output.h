// The text services every page and dialog writes through: set the text position and write a
// text there in the current colours.
#pragma once

#include <string_view>

struct Vestor;

// Writes a text at (row, col) and leaves the text position after it. The text stays on its
// row: it stops at the row's end (on the last row one column before it, where a character
// would scroll the whole screen up), and a control byte in it (received data may hold any) is
// shown as a blank instead of moving the text position or ringing the bell.
void put_text_at(Vestor& v, std::string_view text, int row, int col);
// Writes at the current text position.
void write_text(Vestor& v, std::string_view text);
// Writes `count` BEL characters to the console.
void ring_bells(Vestor& v, int count);
