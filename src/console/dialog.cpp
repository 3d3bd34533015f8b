/*
 * Turns the prompt line's entry routines into questions that return an optional, so a dialog tests
 * one condition to go on or stop. Each question passes its entry call as a lambda to one template,
 * which clears the line around it and reads the accepted length. The range-checked question builds
 * on the plain one and turns a bad value into the same empty result.
 */
#include "console/dialog.h"

#include <cmath>
#include <cstdio>

#include "console/timing.h"
#include "vestor.h"

namespace {

// One question: prompt line cleared before and after, the answer kept when it was accepted.
template <typename T, typename Entry>
std::optional<T> ask(Vestor& v, Entry entry) {
  clear_prompt_line(v);
  int accepted = 0;
  T value = entry(accepted);
  clear_prompt_line(v);
  // The length decides, not the value: a typed "0" has length 1 and is returned as 0, and so is
  // "abc", which does not parse.
  if (accepted == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int16_t> ask_int(Vestor& v, std::string_view prompt, int16_t def) {
  return ask<int16_t>(v, [&](int& a) { return enter_int(v, prompt, def, a); });
}

std::optional<int32_t> ask_long(Vestor& v, std::string_view prompt, int32_t def) {
  return ask<int32_t>(v, [&](int& a) { return enter_long(v, prompt, def, a); });
}

std::optional<uint16_t> ask_hex(Vestor& v, std::string_view prompt, uint16_t def) {
  return ask<uint16_t>(v, [&](int& a) { return enter_hex(v, prompt, def, a); });
}

std::optional<double> ask_double(Vestor& v, std::string_view prompt, double def) {
  return ask<double>(v, [&](int& a) { return enter_double(v, prompt, def, a); });
}

std::optional<float> ask_float(Vestor& v, std::string_view prompt, float def) {
  return ask<float>(v, [&](int& a) { return enter_float(v, prompt, def, a); });
}

std::optional<char> ask_char(Vestor& v, std::string_view prompt, char def) {
  return ask<char>(v, [&](int& a) { return enter_char(v, prompt, def, a); });
}

namespace {

using TextEntry = void (*)(Vestor&, std::string_view, std::string&, int&, size_t);

std::optional<std::string> ask_text(Vestor& v, TextEntry entry, std::string_view prompt,
                                    std::string_view def, size_t capacity) {
  return ask<std::string>(v, [&](int& a) {
    // The entry overwrites its text in place, so it gets a copy of the default.
    std::string text(def);
    entry(v, prompt, text, a, capacity);
    return text;
  });
}

}  // namespace

std::optional<std::string> ask_string(Vestor& v, std::string_view prompt, std::string_view def,
                                      size_t capacity) {
  return ask_text(v, enter_string, prompt, def, capacity);
}

std::optional<std::string> ask_line(Vestor& v, std::string_view prompt, std::string_view def,
                                    size_t capacity) {
  return ask_text(v, enter_line, prompt, def, capacity);
}

std::optional<double> ask_double_within(Vestor& v, std::string_view prompt, double def,
                                        std::string_view name, double limit) {
  auto answer = ask_double(v, prompt, def);
  if (!answer) return answer;
  std::string refusal(name);
  // NaN needs this test: it compares false with any limit, so the range check alone would accept
  // it.
  if (!std::isfinite(*answer)) {
    // The BEL must end the text, since only trailing ones are rung.
    refusal += " MUST BE A FINITE NUMBER!\a";
  } else if (limit > 0.0 && std::fabs(*answer) > limit) {
    char range[96];
    std::snprintf(range, sizeof range, " MUST BE FROM -%g TO +%g DEG!\a", limit, limit);
    refusal += range;
  } else {
    return answer;
  }
  refuse_answer(v, refusal);
  return std::nullopt;
}

// The message stays on the line after the wait; the next question clears it.
void refuse_answer(Vestor& v, std::string_view message, float seconds) {
  show_prompt_message(v, message);
  delay_seconds(v, seconds);
}
