#include "shell/playback_source.h"

#include <cstdio>

#include "shell/playback_commands.h"
#include "vestor.h"

int playback_next_byte(Vestor& v) {
  std::FILE* f = v.shell.capture_file;
  // A read error ends the playback as the end of the file does.
  int byte = f != nullptr ? std::fgetc(f) : EOF;
  if (byte != EOF) return byte;
  end_of_playback_file(v);
  return -1;
}
