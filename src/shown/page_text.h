// Formatted page output: one line is built in a scratch text buffer with a printf format and
// written at a screen position.
#pragma once

struct Vestor;

// Formats into a 160-character buffer (longer results are cut) and writes the text at
// (row, col) in the current colours. The field is as wide as its format says: a value that
// does not fit shows as the field full of '*' (format_field_v).
void put_formatted_at(Vestor& v, int row, int col, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The degree sign of the screen's character set.
#define DEGREE_SIGN "\xF8"
