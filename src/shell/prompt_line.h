// The prompt line (row 43) and the second prompt line (row 42): every message and question of
// the program is written there after clearing the line.
#pragma once

#include <string_view>

struct Vestor;

constexpr int kPromptRow = 43;
constexpr int kSecondPromptRow = 42;

// Writes 78 spaces at row 43, column 1 and leaves the text position there.
void clear_prompt_line(Vestor& v);
// The same on row 42.
void clear_second_prompt_line(Vestor& v);
// Clears the prompt line and writes a message at its start.
void show_prompt_message(Vestor& v, std::string_view message);
