#include "shell/playback_source.h"

#include <cstdio>

#include "shell/playback_commands.h"
#include "vestor.h"

int playback_next_byte(Vestor& v) {
  std::FILE* f = v.shell.capture_file;
  // Nothing else reads the playback file, so the stream's lock is not needed per byte. A read
  // error ends the playback as the end of the file does.
  int byte = f != nullptr ? getc_unlocked(f) : EOF;
  if (byte != EOF) {
    ++v.shell.playback_position;
    return byte;
  }
  end_of_playback_file(v);
  return -1;
}

long capture_file_position(Vestor& v) {
  if (v.shell.capture_file == nullptr) return -1;
  // Asking a stream its position costs a system call; a playback counts its bytes instead.
  if (v.shell.playback) return static_cast<long>(v.shell.playback_position);
  return std::ftell(v.shell.capture_file);
}
