// The frequency-standard files "frqdata.par" and "frqdata.tbl". The first byte picks which
// (even the parameters, odd the table); the rest is read as that file. A file that is read is
// written again as the program stores it, and that text reads back to the same words. The same
// bytes are also taken as the words a receiver sent: the file written from them reads back to
// exactly those words (a table entry's unused ppm bits aside, none are: all 16 bits are codes).
#include <cstring>

#include "files/frequency_files.h"
#include "fuzz_program.h"

namespace {

template <size_t N>
std::array<uint16_t, N> words_of(const uint8_t* data, size_t size) {
  std::array<uint16_t, N> w{};
  std::memcpy(w.data(), data, std::min(size, sizeof w));
  return w;
}

void check_parameters(std::string_view text, const uint8_t* data, size_t size) {
  const ParametersRead read = parse_parameters_file(text);
  if (read.refusal.empty()) {
    const ParametersRead again = parse_parameters_file(format_parameters_file("frqdata.par", read.words));
    fuzz::check(again.refusal.empty() && again.words == read.words, "a parameters file read back to other words");
  }
  const auto words = words_of<kParameterWords>(data, size);
  const ParametersRead written = parse_parameters_file(format_parameters_file("frqdata.par", words));
  fuzz::check(written.refusal.empty(), "a written parameters file was refused");
  fuzz::check(written.words == words, "a written parameters file read back to other words");
}

void check_table(std::string_view text, const uint8_t* data, size_t size) {
  const TableRead read = parse_table_file(text);
  if (read.refusal.empty()) {
    const TableRead again = parse_table_file(format_table_file("frqdata.tbl", read.table));
    fuzz::check(again.refusal.empty() && again.table.header == read.table.header &&
                    again.table.entries == read.table.entries,
                "a table file read back to other words");
  }
  const auto words = words_of<kTableHeaderWords + kTableEntries>(data, size);
  FrequencyTable table;
  std::copy_n(words.begin(), kTableHeaderWords, table.header.begin());
  std::copy_n(words.begin() + kTableHeaderWords, kTableEntries, table.entries.begin());
  const TableRead written = parse_table_file(format_table_file("frqdata.tbl", table));
  fuzz::check(written.refusal.empty(), "a written table file was refused");
  fuzz::check(written.table.header == table.header && written.table.entries == table.entries,
              "a written table file read back to other words");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0)
    check_parameters(text, data + 1, size - 1);
  else
    check_table(text, data + 1, size - 1);
  return 0;
}
