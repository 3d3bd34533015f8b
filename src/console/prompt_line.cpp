#include "console/prompt_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/keyboard_input.h"
#include "console/screen_output.h"
#include "vestor.h"

namespace {

void clear_line(Vestor& v, int row) {
  static const std::string blanks(kPromptLastColumn, ' ');
  put_text_at(v, blanks, row, 1);
  v.host.screen.set_position(row, 1);
}

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;
// Work buffer of the entries: 80 characters, the one that ends the entry, the terminator.
constexpr size_t kWorkBufferSize = 82;

// The last column a field may write: the prompt line's own, so that clearing the line blanks
// all of a long entry (and a character in column 80 would scroll the whole screen up).
constexpr int kLastFieldColumn = kPromptLastColumn;

// Shows the field's text from its first column: all of it when it fits the prompt line,
// else its end, so that what is being typed stays in sight.
void show_field(Vestor& v, const std::string& text, int row, int first_col) {
  const int width = kLastFieldColumn - first_col + 1;
  if (width <= 0) return;
  const auto room = static_cast<size_t>(width);
  put_text_at(v, text.size() <= room ? std::string_view(text)
                                     : std::string_view(text).substr(text.size() - room),
              row, first_col);
}

// Blanks the field from its first column to the end of the line's writable part.
void blank_field(Vestor& v, int row, int first_col) {
  if (first_col <= kLastFieldColumn)
    put_text_at(v, std::string(static_cast<size_t>(kLastFieldColumn - first_col + 1), ' '), row,
                first_col);
}

bool is_control_character(int c) { return c < 0x20 || c == 0x7F; }

// edit_line with the field's place given: its row and first column.
int edit_field(Vestor& v, std::string& text, int max_length, int row, int first_col) {
  TextScreen& screen = v.host.screen;
  const std::string kept = text;
  screen.set_cursor_shape(kCursorUnderline);
  bool edited = false;
  bool typed = false;
  bool ended = false;  // Enter (or the end of input) rather than the field filling up
  while (static_cast<int>(text.size()) <= max_length) {
    KeyEvent k = read_key(v, false);
    int c = k.character & 0xFF;
    if (c == kEnter) {
      ended = true;
      break;
    }
    if (c == kEscape) {
      text = kept;
      screen.set_cursor_shape(kCursorHidden);
      return 0;
    }
    if (c == 0) continue;  // an extended key: ignored inside an entry
    if (c == kBackspace) {
      if (!text.empty()) text.pop_back();
      blank_field(v, row, first_col);
      show_field(v, text, row, first_col);
      edited = true;
      continue;
    }
    if (is_control_character(c)) continue;  // Tab, Ctrl+letters: nothing to keep in a text
    if (!edited && !typed) text.clear();
    typed = true;
    text.push_back(static_cast<char>(c));
    show_field(v, text, row, first_col);
  }
  // A field that ended by filling up leaves the keys typed after it unread: they belong to
  // the entry, not to the command keys, and are discarded as type-ahead.
  if (!ended) flush_keyboard(v);
  screen.set_cursor_shape(kCursorHidden);
  return static_cast<int>(text.size());
}

// Steps 1-4 shared by every entry routine: the prompt, the discarded type-ahead, the default
// (empty for the no-default marker) and the edit. Returns the edited text.
std::string ask(Vestor& v, std::string_view prompt, const char* shown_default, int max_length,
                int& accepted) {
  TextScreen& screen = v.host.screen;
  put_text_at(v, prompt.substr(0, static_cast<size_t>(std::max(0, kPromptLastColumn - screen.col() + 1))),
              screen.row(), screen.col());
  flush_keyboard(v);
  const int row = v.host.screen.row();
  const int first_col = v.host.screen.col();
  std::string text;
  if (shown_default != nullptr) {
    text = shown_default;
    if (text.size() > kWorkBufferSize - 1) text.resize(kWorkBufferSize - 1);
    show_field(v, text, row, first_col);
  }
  accepted = edit_field(v, text, max_length, row, first_col);
  return text;
}

template <typename T>
std::string format_default(const char* format, T value) {
  char buf[kWorkBufferSize];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The numeric entries: the default shown with `show` as a `Shown`, the answer read with `scan`
// into a `Scanned` (0 when it does not parse) and returned as the entry's own type.
template <typename Shown, typename Scanned = Shown, typename T>
T enter_number(Vestor& v, std::string_view prompt, T def, const char* show, const char* scan,
               int& accepted) {
  std::string shown = format_default(show, static_cast<Shown>(def));
  std::string text = ask(v, prompt, def == kNoDefaultNumber ? nullptr : shown.c_str(),
                         kEntryMaxLength, accepted);
  Scanned value{};
  std::sscanf(text.c_str(), scan, &value);
  return static_cast<T>(value);
}

}  // namespace

void clear_prompt_line(Vestor& v) { clear_line(v, kPromptRow); }

void clear_second_prompt_line(Vestor& v) { clear_line(v, kSecondPromptRow); }

void show_line_message(Vestor& v, int row, std::string_view message) {
  int bells = 0;
  while (!message.empty() && message.back() == '\a') {
    message.remove_suffix(1);
    ++bells;
  }
  clear_line(v, row);
  put_text_at(v, message.substr(0, kPromptLastColumn), row, 1);
  ring_bells(v, bells);
}

void show_prompt_message(Vestor& v, std::string_view message) {
  show_line_message(v, kPromptRow, message);
}

int edit_line(Vestor& v, std::string& text, int max_length) {
  TextScreen& screen = v.host.screen;
  return edit_field(v, text, max_length, screen.row(), screen.col() - static_cast<int>(text.size()));
}

int16_t enter_int(Vestor& v, std::string_view prompt, int16_t def, int& accepted) {
  return enter_number<int>(v, prompt, def, "%d", "%d", accepted);
}

int32_t enter_long(Vestor& v, std::string_view prompt, int32_t def, int& accepted) {
  return enter_number<long>(v, prompt, def, "%ld", "%ld", accepted);
}

uint16_t enter_hex(Vestor& v, std::string_view prompt, uint16_t def, int& accepted) {
  return enter_number<unsigned>(v, prompt, def, "%x", "%x", accepted);
}

double enter_double(Vestor& v, std::string_view prompt, double def, int& accepted) {
  return enter_number<double>(v, prompt, def, "%f", "%lf", accepted);
}

float enter_float(Vestor& v, std::string_view prompt, float def, int& accepted) {
  return enter_number<double, float>(v, prompt, def, "%f", "%f", accepted);
}

char enter_char(Vestor& v, std::string_view prompt, char def, int& accepted) {
  std::string shown(1, def);
  std::string text = ask(v, prompt, def == kNoDefaultChar ? nullptr : shown.c_str(), 1, accepted);
  return text.empty() ? '\0' : text[0];
}

namespace {

// The answer's first word, or with `whole_line` everything from its first to its last
// non-blank character, cut to `capacity`; empty when it holds blanks only.
std::string answer_text(const std::string& entered, bool whole_line, size_t capacity) {
  const char* blanks = " \t\n\r\f\v";
  size_t start = entered.find_first_not_of(blanks);
  if (start == std::string::npos) return {};
  size_t end = whole_line ? entered.find_last_not_of(blanks) + 1 : entered.find_first_of(blanks, start);
  std::string word = entered.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (word.size() > capacity) word.resize(capacity);
  return word;
}

void enter_text(Vestor& v, std::string_view prompt, std::string& text, int& accepted,
                size_t capacity, bool whole_line) {
  bool none = text.empty() || text[0] == ' ';
  std::string entered = ask(v, prompt, none ? nullptr : text.c_str(), kEntryMaxLength, accepted);
  std::string answer = answer_text(entered, whole_line, capacity);
  if (!answer.empty()) text = answer;
}

}  // namespace

void enter_string(Vestor& v, std::string_view prompt, std::string& text, int& accepted,
                  size_t capacity) {
  enter_text(v, prompt, text, accepted, capacity, false);
}

void enter_line(Vestor& v, std::string_view prompt, std::string& text, int& accepted,
                size_t capacity) {
  enter_text(v, prompt, text, accepted, capacity, true);
}
