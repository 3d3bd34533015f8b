// The shape of every question-and-send dialog: each question clears the prompt line, asks with
// a default through the entry routines, clears the line again and gives the answer, or nothing
// when the operator cancelled (Esc) or left the field empty. A dialog ends at the first
// "nothing" and sends nothing; answers stored by its earlier questions keep their new values.
//
//   auto type = ask_int(v, "PLATFORM DYNAMICS TYPE (0=DEFAULT, 2=LOW, 5=MED, 6=HIGH) -> ", 0);
//   if (!type) return;
//
// A default equal to kNoDefaultNumber (kNoDefaultChar for ask_char, blank or empty for
// ask_string) starts the field empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/prompt_line.h"

struct Vestor;

std::optional<int16_t> ask_int(Vestor& v, std::string_view prompt, int16_t def);
std::optional<int32_t> ask_long(Vestor& v, std::string_view prompt, int32_t def);
std::optional<uint16_t> ask_hex(Vestor& v, std::string_view prompt, uint16_t def);
std::optional<double> ask_double(Vestor& v, std::string_view prompt, double def);
std::optional<float> ask_float(Vestor& v, std::string_view prompt, float def);
std::optional<char> ask_char(Vestor& v, std::string_view prompt, char def);
// The first word of the answer, cut to `capacity` characters; the default when the answer
// held blanks only.
std::optional<std::string> ask_string(Vestor& v, std::string_view prompt, std::string_view def,
                                      size_t capacity = kEntryMaxLength);

// The whole answer line, blanks inside it kept, cut to `capacity` characters.
std::optional<std::string> ask_line(Vestor& v, std::string_view prompt, std::string_view def,
                                    size_t capacity = kEntryMaxLength);

// A real answer a receiver can take: a finite number and, when `limit` is above 0, one from
// -limit to +limit. Any other is refused with a message that names the limit ("LATITUDE MUST
// BE FROM -90 TO +90 DEG!") and gives nothing, so that the dialog ends with nothing sent.
std::optional<double> ask_double_within(Vestor& v, std::string_view prompt, double def,
                                        std::string_view name, double limit = 0.0);

// Refuses an answer: the message on the prompt line, then a wait of `seconds` so that it can
// be read.
void refuse_answer(Vestor& v, std::string_view message, float seconds = 1.5f);
