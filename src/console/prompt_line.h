// The prompt line (row 43) and the second prompt line (row 42): every message and question of
// the program is written there after clearing the line. The entry routines ask a question,
// offer the current value as an editable default and return what the operator accepted.
//
// Result convention: `accepted` receives the length of the text the operator left in the
// field; 0 means Esc or an empty field, and the caller then abandons its dialog. A text that
// does not parse gives 0 (0.0 for reals).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Vestor;

constexpr int kPromptRow = 43;
constexpr int kSecondPromptRow = 42;
// Longest text an entry field takes (the field also ends by itself one character later).
constexpr int kEntryMaxLength = 80;
// Defaults equal to these are not shown: the field starts empty.
constexpr int kNoDefaultNumber = 32;
constexpr char kNoDefaultChar = ' ';

// Writes 78 spaces at row 43, column 1 and leaves the text position there.
void clear_prompt_line(Vestor& v);
// The same on row 42.
void clear_second_prompt_line(Vestor& v);
// The last column of both prompt lines: clearing them stops there, and so does every message.
constexpr int kPromptLastColumn = 78;

// Clears a prompt line (kPromptRow or kSecondPromptRow) and writes a message at its start, cut
// to its columns 1-78, control bytes shown as blanks; the BEL characters that end a failure
// text are rung, not shown. The text position is left after the message.
void show_line_message(Vestor& v, int row, std::string_view message);
// The same on the prompt line.
void show_prompt_message(Vestor& v, std::string_view message);

// Lets the operator edit `text`, which holds the default already written just before the
// text position. Enter accepts, Backspace edits from the end, the first typed character
// replaces an untouched default, Esc restores the default and returns 0, extended keys and
// control characters are ignored. A text longer than the room left on the row shows its end
// there (the screen never scrolls). A field that ends by itself one character past
// `max_length` discards the keys typed after it. Returns the length of the final text.
int edit_line(Vestor& v, std::string& text, int max_length);

int16_t enter_int(Vestor& v, std::string_view prompt, int16_t def, int& accepted);
int32_t enter_long(Vestor& v, std::string_view prompt, int32_t def, int& accepted);
uint16_t enter_hex(Vestor& v, std::string_view prompt, uint16_t def, int& accepted);
double enter_double(Vestor& v, std::string_view prompt, double def, int& accepted);
float enter_float(Vestor& v, std::string_view prompt, float def, int& accepted);
// Returns the first character typed (the field takes one; a second one ends it).
char enter_char(Vestor& v, std::string_view prompt, char def, int& accepted);
// `text` is the default (none when it is empty or starts with a blank) and receives the first
// word of the answer, cut to `capacity` characters; it is left alone when the answer has none.
void enter_string(Vestor& v, std::string_view prompt, std::string& text, int& accepted,
                  size_t capacity = kEntryMaxLength);
// The same, but the answer is the whole line, blanks inside it kept (names like "UTC TIME").
void enter_line(Vestor& v, std::string_view prompt, std::string& text, int& accepted,
                size_t capacity = kEntryMaxLength);
