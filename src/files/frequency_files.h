// The frequency-standard text files: the cubic model parameters ("frqdata.par", the words of
// messages 1110 and 1310) and the frequency/temperature table ("frqdata.tbl", the words of
// messages 1160 and 1360). Values are written scaled, one item per line, and read back item by
// item, a blank matching any run of white space.
//
// Reading: the "SET TIME" line after the file name is taken when present and skipped when not,
// so both the files this program writes and files that carry one load. Each value is divided
// by its scale and truncated towards zero; a value that lies within a millionth of a whole
// number is taken as that number, so that the decimals a file was written with read back to the
// words they came from. A file that does not hold every item, holds something else, or a value
// that does not fit its 16-bit field is refused as a whole; so is a table that names an entry twice
// (and so leaves another out).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr const char* kParametersFile = "frqdata.par";
constexpr const char* kTableFile = "frqdata.tbl";
constexpr int kParameterWords = 14;   // SEQ NUMBER ... U1
constexpr int kTableHeaderWords = 6;  // SEQ NUMBER ... LAST UPD WEEK
constexpr int kTableEntries = 256;
// The largest file read: a stored table file is about 6,000 bytes.
constexpr size_t kFrequencyFileLimit = 64 * 1024;

using FrequencyParameters = std::array<uint16_t, kParameterWords>;

struct FrequencyTable {
  std::array<uint16_t, kTableHeaderWords> header{};
  // Entry i: bits 0-7 the week code (WEEK / 4), bits 8-15 the ppm code (PPM / 0.15, 8-bit
  // two's complement).
  std::array<uint16_t, kTableEntries> entries{};
};

// The files' texts as stored, with `file_name` on their FILENAME line.
std::string format_parameters_file(std::string_view file_name, const FrequencyParameters& p);
std::string format_table_file(std::string_view file_name, const FrequencyTable& t);

// Reads a file's text. `refusal` is empty when every item was read; else it names what was
// wrong and the words are not to be used.
struct ParametersRead {
  FrequencyParameters words{};
  std::string refusal;
};
struct TableRead {
  FrequencyTable table;
  std::string refusal;
};
ParametersRead parse_parameters_file(std::string_view text);
TableRead parse_table_file(std::string_view text);
