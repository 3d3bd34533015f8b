// Builds the vestor manual page from its source: the line `.\" ==command keys==` is replaced
// by the command key list made from the program's own key map and menu pages, so the manual
// lists exactly the keys the program has.
//   vestor-man-keys SOURCE OUTPUT   writes the page
//   vestor-man-keys --key-names     prints the name of every key of the key map, one a line
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "shell/command_keys.h"
#include "shell/key_reference.h"

namespace {

constexpr const char* kMarker = ".\\\" ==command keys==";

int print_key_names() {
  for (const KeyCommand& row : key_map()) std::cout << key_row_name(row) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--key-names") return print_key_names();
  if (argc != 3) {
    std::fputs("usage: vestor-man-keys SOURCE OUTPUT | --key-names\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "vestor-man-keys: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string page;
  bool spliced = false;
  for (std::string line; std::getline(in, line);) {
    if (line == kMarker) {
      page += key_reference_roff();
      spliced = true;
    } else {
      page += line + '\n';
    }
  }
  if (!spliced) {
    std::fprintf(stderr, "vestor-man-keys: %s has no line %s\n", argv[1], kMarker);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "vestor-man-keys: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
