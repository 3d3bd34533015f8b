/*
 * Turns frequency-standard words into labelled text and back. Both directions run from the same
 * item tables, so a label or scale changed there changes writing and reading together. Writing
 * appends one line per item through append_item. Reading moves a single Scanner through the text,
 * from read_head through read_items to the table lines, each step starting where the last one
 * stopped. The first fault found ends the parse and comes back as the refusal, beside words that
 * may be partly filled.
 */
#include "files/frequency_files.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The same bits read differently by kind: 0xFFFF is -1 as Signed and 65535 as Unsigned.
enum class Kind { Signed, Unsigned };

// One value of a file: its label as written (padded to the colon), its field's type, the scale
// from word to file value and the written format.
struct Item {
  const char* label;
  Kind kind;
  double scale;
  // The last letter also tells append_item which argument type to pass, so it must be d, u or a
  // floating-point conversion.
  const char* format;
};

constexpr double k2m18 = 1.0 / (1 << 18);
constexpr double k2m29 = 1.0 / (1 << 29);
// Made by dividing again because 1 << 35 would overflow a 32-bit int; powers of two stay exact in
// a double.
constexpr double k2m35 = k2m29 / (1 << 6);
constexpr double k2m41 = k2m29 / (1 << 12);
constexpr double k2m47 = k2m29 / (1 << 18);

// D0 and D1 are written as the words they are (scale 1): no scale is settled for them.
constexpr Item kParameterItems[kParameterWords] = {
    {"SEQ NUMBER     : ", Kind::Signed, 1.0, "%-8d"},
    {"FREQ STD ISSUE : ", Kind::Unsigned, 1.0, "%-5u"},
    {"C0             : ", Kind::Signed, k2m29, "%-.15lg"},
    {"C1             : ", Kind::Signed, k2m35, "%-.15lg"},
    {"C2             : ", Kind::Signed, k2m41, "%-.15lg"},
    {"C3             : ", Kind::Signed, k2m47, "%-.15lg"},
    {"TINF           : ", Kind::Signed, 0.01, "%-8.2f"},
    {"D0             : ", Kind::Signed, 1.0, "%-.15lg"},
    {"D1             : ", Kind::Signed, 1.0, "%-.15lg"},
    {"TREF           : ", Kind::Signed, 0.01, "%-8.2f"},
    {"T0             : ", Kind::Unsigned, 1.0, "%-8u"},
    {"S0             : ", Kind::Signed, k2m18, "%-.15lg"},
    {"U0             : ", Kind::Signed, k2m29, "%-.15lg"},
    {"U1             : ", Kind::Signed, k2m35, "%-.15lg"},
};

// Row order is both the line order in the file and the word order: row i belongs to header word i.
constexpr Item kTableItems[kTableHeaderWords] = {
    {"SEQ NUMBER    : ", Kind::Signed, 1.0, "%-8d"},
    {"FREQ OFFSET   : ", Kind::Signed, 0.15, "%-8.2f"},
    {"OFFSET VALID  : ", Kind::Signed, 1.0, "%-8d"},
    {"OFFSET ERROR  : ", Kind::Signed, 0.002, "%-8.3f"},
    {"AGING RATE    : ", Kind::Signed, 0.0002, "%-8.4f"},
    {"LAST UPD WEEK : ", Kind::Unsigned, 1.0, "%-8u"},
};

constexpr double kPpmScale = 0.15;
constexpr int kWeekScale = 4;

// The file value of a word.
double file_value(const Item& item, uint16_t word) {
  double raw = item.kind == Kind::Signed ? static_cast<int16_t>(word) : word;
  return raw * item.scale;
}

void append_item(std::string& out, const Item& item, uint16_t word) {
  char text[64];
  // The d and u formats get the word as an integer and bypass the scale, which is 1.0 in every row
  // that uses them; the other formats get the scaled double. An argument that does not match its
  // format would be undefined behaviour in snprintf.
  if (item.format[std::char_traits<char>::length(item.format) - 1] == 'd')
    std::snprintf(text, sizeof text, item.format, static_cast<int16_t>(word));
  else if (item.format[std::char_traits<char>::length(item.format) - 1] == 'u')
    std::snprintf(text, sizeof text, item.format, static_cast<unsigned>(word));
  else
    std::snprintf(text, sizeof text, item.format, file_value(item, word));
  out += item.label;
  out += text;
  out += '\n';
}

// Reads a text item by item, as scan formats do: a blank in a pattern matches any run of white
// space (none included), other characters match themselves.
struct Scanner {
  std::string_view text;
  size_t at = 0;

  void skip_space() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  // Works on a copy of the position, so a failed match consumes nothing and another pattern can be
  // tried at the same place. Several blanks in a row act as one: the first takes the whole run and
  // the rest match nothing, so the padded label for C0 also matches "C0:".
  bool literal(std::string_view pattern) {
    size_t p = at;
    for (char c : pattern) {
      if (c == ' ') {
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      } else if (p < text.size() && text[p] == c) {
        ++p;
      } else {
        return false;
      }
    }
    at = p;
    return true;
  }
  // A word of non-blank characters (skipped values such as the file name).
  bool word() {
    skip_space();
    size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at > start;
  }
  // Takes the longest run of digits, signs, points and exponent letters, then demands that strtod
  // uses all of it: "1.5E-3" is a number, "1.2.3" is not. A run that fails has already been
  // consumed, so a caller that wants to go on must restore the position.
  std::optional<double> number() {
    skip_space();
    size_t start = at;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) ||
                                std::string_view("+-.eE").find(text[at]) != std::string_view::npos))
      ++at;
    if (at == start) return std::nullopt;
    std::string digits(text.substr(start, at - start));
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
  }
  bool at_end() {
    skip_space();
    return at == text.size();
  }
};

// A file value back to its word: divided by the scale and truncated towards zero, except that a
// value within a millionth of a whole number is that number.
std::optional<long> to_whole(double value, double scale) {
  // With scale 0.15, a written 1.05 gives 7 even if the division lands a hair below it, while 1.00
  // gives 6.67 and becomes 6.
  double x = value / scale;
  if (!std::isfinite(x)) return std::nullopt;
  double nearest = std::round(x);
  double whole = std::fabs(x - nearest) < 1e-6 ? nearest : std::trunc(x);
  // Keeps the cast inside a 32-bit long; the callers apply their own narrower ranges.
  if (std::fabs(whole) > 1e9) return std::nullopt;
  return static_cast<long>(whole);
}

std::optional<uint16_t> to_word(const Item& item, double value) {
  std::optional<long> w = to_whole(value, item.scale);
  if (!w) return std::nullopt;
  // The range is checked on the whole number, before the cast could wrap it. An offset of -1.50 at
  // scale 0.15 is -10 and is stored as 0xFFF6.
  long lo = item.kind == Kind::Signed ? -32768 : 0;
  long hi = item.kind == Kind::Signed ? 32767 : 65535;
  if (*w < lo || *w > hi) return std::nullopt;
  return static_cast<uint16_t>(*w);
}

// The label of an item without its padding, for the refusals.
std::string label_name(const char* label) {
  std::string s(label);
  // The cut falls on the last blank before the colon; the loop then strips the padding in front of
  // it.
  s = s.substr(0, s.find(" :"));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Items must stand in table order. The first fault returns at once and leaves the earlier words
// filled, so the result counts only when the returned text is empty.
template <size_t N>
std::string read_items(Scanner& s, const Item (&items)[N], std::array<uint16_t, N>& words) {
  for (size_t i = 0; i < N; ++i) {
    s.skip_space();
    if (!s.literal(items[i].label)) return label_name(items[i].label) + " NOT FOUND";
    std::optional<double> value = s.number();
    if (!value) return label_name(items[i].label) + " NOT A NUMBER";
    std::optional<uint16_t> w = to_word(items[i], *value);
    if (!w) return label_name(items[i].label) + " OUT OF RANGE";
    words[i] = *w;
  }
  return "";
}

// The title, the file name, the SET TIME line when there is one, and the items of the file's
// head. Returns what was wrong, or "".
template <size_t N>
std::string read_head(Scanner& s, const char* title, const char* no_title,
                      const Item (&items)[N], std::array<uint16_t, N>& words) {
  // The title must start at the very first character, since its pattern does not begin with a
  // blank.
  if (!s.literal(title) || !s.literal("FILENAME : ") || !s.word()) return no_title;
  s.skip_space();
  size_t before = s.at;
  // If the label matches but no number follows, the position goes back to the label, and
  // read_items then reports the first item as not found.
  if (s.literal("SET TIME : ") && !s.number()) s.at = before;
  return read_items(s, items, words);
}

// The trailing \a is the bell character, sent along with the message.
std::string refusal(const char* kind, const std::string& why) {
  return std::string("BAD ") + kind + " FILE: " + why + "!\a";
}

}  // namespace

std::string format_parameters_file(std::string_view file_name, const FrequencyParameters& p) {
  std::string out = "FREQUENCY STANDARD PARAMETERS\n";
  out += "FILENAME       : " + std::string(file_name) + "\n\n";
  for (int i = 0; i < kParameterWords; ++i)
    append_item(out, kParameterItems[i], p[static_cast<size_t>(i)]);
  return out;
}

std::string format_table_file(std::string_view file_name, const FrequencyTable& t) {
  std::string out = "FREQUENCY STANDARD TABLE DATA\n";
  out += "FILENAME      : " + std::string(file_name) + "\n\n";
  for (int i = 0; i < kTableHeaderWords; ++i)
    append_item(out, kTableItems[i], t.header[static_cast<size_t>(i)]);
  out += "\n ENTRY   WEEK     PPM\n";
  for (int i = 0; i < kTableEntries; ++i) {
    // Entry 0xF60A prints as week 40 (0x0A * 4) and ppm -1.50 (0xF6 is -10, times 0.15). The
    // int8_t cast supplies the sign.
    uint16_t e = t.entries[static_cast<size_t>(i)];
    char line[48];
    std::snprintf(line, sizeof line, "%6d %6u %7.2f\n", i, (e & 0xFFu) * kWeekScale,
                  static_cast<int8_t>(e >> 8) * kPpmScale);
    out += line;
  }
  return out;
}

ParametersRead parse_parameters_file(std::string_view text) {
  ParametersRead r;
  Scanner s{text};
  std::string why = read_head(s, "FREQUENCY STANDARD PARAMETERS ", "NO PARAMETERS HEADER",
                              kParameterItems, r.words);
  // White space after the last value is accepted, anything else is refused.
  if (why.empty() && !s.at_end()) why = "TEXT AFTER U1";
  if (!why.empty()) r.refusal = refusal("PARAMETER", why);
  return r;
}

TableRead parse_table_file(std::string_view text) {
  TableRead r;
  Scanner s{text};
  std::string why = read_head(s, "FREQUENCY STANDARD TABLE DATA ", "NO TABLE HEADER",
                              kTableItems, r.table.header);
  // The pattern below starts with a letter, so the blank line before the column heading has to be
  // skipped first.
  s.skip_space();
  if (why.empty() && !s.literal("ENTRY WEEK PPM")) why = "NO ENTRY WEEK PPM LINE";
  // 256 lines that name an entry twice leave another out: it would load as zero.
  std::array<bool, kTableEntries> given{};
  for (int line = 0; why.empty() && line < kTableEntries; ++line) {
    // Each read depends on the one before, so an empty ppm covers a failure of any of the three.
    std::optional<double> entry = s.number();
    std::optional<double> week = entry ? s.number() : std::nullopt;
    std::optional<double> ppm = week ? s.number() : std::nullopt;
    if (!ppm) {
      why = "TABLE LINE " + std::to_string(line + 1) + " NOT READ";
      break;
    }
    // Entries may come in any order, because the number on the line picks the slot, not the line
    // count.
    std::optional<long> n = to_whole(*entry, 1.0);
    std::optional<long> w = to_whole(*week, 1.0);
    std::optional<long> code = to_whole(*ppm, kPpmScale);
    if (!n || *n < 0 || *n >= kTableEntries) {
      // Names the line, because the entry number itself is unusable here; the later refusals can
      // name the entry.
      why = "ENTRY NUMBER ON TABLE LINE " + std::to_string(line + 1) + " OUT OF RANGE";
    } else if (!w || *w < 0 || *w / kWeekScale > 255 || !code || *code < -128 || *code > 127) {
      why = "ENTRY " + std::to_string(*n) + " OUT OF RANGE";
    } else if (given[static_cast<size_t>(*n)]) {
      why = "ENTRY " + std::to_string(*n) + " GIVEN TWICE";
    } else {
      given[static_cast<size_t>(*n)] = true;
      // Whole division drops the remainder: weeks 40 to 43 all become code 10, and 1023 is the
      // largest week accepted.
      auto week_code = static_cast<uint16_t>(*w / kWeekScale);
      auto ppm_code = static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(*code)));
      // Week 40 with ppm -1.50 packs to 0xF60A, the reverse of format_table_file.
      r.table.entries[static_cast<size_t>(*n)] = static_cast<uint16_t>(week_code | (ppm_code << 8));
    }
  }
  if (why.empty() && !s.at_end()) why = "TEXT AFTER ENTRY 255";
  if (!why.empty()) r.refusal = refusal("TABLE", why);
  return r;
}
