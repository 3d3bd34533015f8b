// The ordinary test build runs each fuzz target without the fuzzer: over its seeds and over
// every input kept in fuzz/regressions/<target>/ (each one an input that once failed). A
// failing check aborts, which fails the test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TARGET [REGRESSION-FOLDER]\n", argv[0]);
    return 2;
  }
  int seeds = 0;
  for (const std::string& s : fuzz_seeds(argv[1])) {
    replay(s);
    ++seeds;
  }
  int kept = 0;
  std::error_code ec;
  if (argc > 2 && std::filesystem::is_directory(argv[2], ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      replay(std::string(std::istreambuf_iterator<char>(in), {}));
      ++kept;
    }
  }
  std::printf("%s: %d seeds and %d kept inputs replayed\n", argv[1], seeds, kept);
  return seeds > 0 ? 0 : 1;
}
