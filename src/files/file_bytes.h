// Reading a whole file that the operator named, as outside input: at most a stated number of
// bytes are taken, so a file far larger than its format allows is refused without being read
// to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct FileBytes {
  std::vector<uint8_t> bytes;  // the first `limit` bytes at most
  bool too_long = false;       // the file holds more than that
  bool failed = false;         // a read error
};

// Reads from the current position to the end of `f`, keeping at most `limit` bytes.
FileBytes read_file_bytes(std::FILE* f, size_t limit);
