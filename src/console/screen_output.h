// The text services every page and dialog writes through: set the text position and write a
// text there in the current colours.
#pragma once

#include <string_view>

struct Vestor;

void put_text_at(Vestor& v, std::string_view text, int row, int col);
// Writes at the current text position.
void write_text(Vestor& v, std::string_view text);
// Writes `count` BEL characters to the console.
void ring_bells(Vestor& v, int count);
