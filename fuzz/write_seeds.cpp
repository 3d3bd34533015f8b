// Writes each fuzz target's seeds into FOLDER/<target>/ for `make fuzz`.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "seeds.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER TARGET...\n", argv[0]);
    return 2;
  }
  for (int t = 2; t < argc; ++t) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) / argv[t];
    std::filesystem::create_directories(dir);
    // Numbering restarts for each target, so a second run overwrites seed-1, seed-2 and so on.
    int n = 0;
    for (const std::string& s : fuzz_seeds(argv[t])) {
      // Binary mode keeps line ends and zero bytes exactly as the seed has them.
      std::ofstream out(dir / ("seed-" + std::to_string(++n)), std::ios::binary);
      out << s;
    }
  }
  return 0;
}
