// Formatting of screen fields and file lines with printf formats, faster than the C library:
// the conversions the pages and files use (d i u x X c s f F e E g G %, with the flags - + space
// 0, a width, a precision and the h, hh, l, ll, z lengths) are written with std::to_chars, whose
// fixed, exponent and general forms are correctly rounded as printf's are; any other format is
// handed to vsnprintf. The text is the same as snprintf's for every value.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

// As vsnprintf: writes at most `size - 1` characters and a terminating NUL into `out`, and
// returns the length the whole text has (or -1 for a format it cannot take).
int format_text_v(char* out, size_t size, const char* format, va_list args);

// As snprintf.
int format_text(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The columns a screen field of this format takes: its characters outside conversions and the
// width of each conversion (%c and %% one column each). -1 when a number's conversion has no
// width (the field then has no width of its own), for a text (%s, whose width is the least it
// takes) and for a conversion the formatter does not take.
int format_field_width(const char* format);

// As format_text_v for a screen field: a value that does not fit the field's width (a received
// 1e30 in "%6.2f") makes the whole field that many '*' instead of running over what follows
// it on the screen. A format without a width of its own is written as format_text_v does.
int format_field_v(char* out, size_t size, const char* format, va_list args);
int format_field(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// As fprintf, for the extraction lines: the text is formatted here and written with fwrite.
// Returns the characters written, or -1 when the stream did not take them all.
int write_formatted(std::FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One number of a line of fixed-point fields, written as printf's "%<width>.<precision>f".
struct FixedField {
  double value;
  int width;
  int precision;
};

// The same line in `out`, as snprintf: at most `size - 1` characters and a terminating NUL;
// returns the length of the whole line, so that a result of `size` or more says how much room
// it needs. For lines formatted away from the stream they go to.
size_t format_fixed_fields(char* out, size_t size, std::span<const FixedField> fields,
                           std::string_view separator, std::string_view end);

// Writes the fields as one line, `separator` between two fields and `end` after the last: the
// same characters fprintf writes for the format of those fields, without reading a format.
// For the extraction lines written for every message. Returns the characters written, or -1
// when the stream did not take them all.
int write_fixed_fields(std::FILE* f, std::span<const FixedField> fields,
                       std::string_view separator, std::string_view end);
