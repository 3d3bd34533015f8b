/*
 * Hands out the capture file's bytes through the shell's playback reader, either as a block to
 * look at and take from, or one by one with the position counted.
 */
#include "shell/playback_source.h"

#include "vestor.h"

std::span<const uint8_t> playback_bytes(Vestor& v) { return v.shell.playback_reader.bytes(); }

void playback_take(Vestor& v, size_t n) { v.shell.playback_reader.take(n); }

void playback_start_reading(Vestor& v) { v.shell.playback_reader.start(v.shell.capture_file); }

bool playback_seek(Vestor& v, int64_t position) {
  return v.shell.playback_reader.seek(position);
}

void playback_stop_reading(Vestor& v) { v.shell.playback_reader.stop(); }

int playback_next_byte(Vestor& v) {
  std::span<const uint8_t> bytes = playback_bytes(v);
  if (bytes.empty()) return kPlaybackFileEnd;
  playback_take(v, 1);
  // Counted after the end check, so the position stays put at the file's end.
  ++v.shell.playback_position;
  return bytes[0];
}
