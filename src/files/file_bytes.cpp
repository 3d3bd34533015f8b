/*
 * Reads a file in chunks up to a limit and reports an overlong file separately from a read error.
 */
#include "files/file_bytes.h"

FileBytes read_file_bytes(std::FILE* f, size_t limit) {
  FileBytes out;
  uint8_t chunk[4096];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    size_t room = limit - out.bytes.size();
    if (n > room) {
      out.bytes.insert(out.bytes.end(), chunk, chunk + room);
      out.too_long = true;
      return out;
    }
    out.bytes.insert(out.bytes.end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
  if (std::ferror(f) != 0) out.failed = true;
  // A file ending exactly at the limit is complete; only one more byte proves it longer.
  if (!out.failed && out.bytes.size() == limit && std::fgetc(f) != EOF) out.too_long = true;
  return out;
}
