#include "shell/playback_source.h"

#include <cstdio>

#include "vestor.h"

int playback_next_byte(Vestor& v) {
  std::FILE* f = v.shell.capture_file;
  // Nothing else reads the playback file, so the stream's lock is not needed per byte. A read
  // error is reported as the end of the file.
  int byte = f != nullptr ? getc_unlocked(f) : EOF;
  if (byte == EOF) return kPlaybackFileEnd;
  ++v.shell.playback_position;
  return byte;
}
