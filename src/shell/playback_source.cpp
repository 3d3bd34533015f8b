#include "shell/playback_source.h"

#include <cstdio>

#include "vestor.h"

namespace {

constexpr size_t kBlockBytes = 1 << 16;

}  // namespace

std::span<const uint8_t> playback_bytes(Vestor& v) {
  ShellState& s = v.shell;
  if (s.playback_block_at == s.playback_block_end) {
    s.playback_block_at = s.playback_block_end = 0;
    if (s.capture_file == nullptr) return {};
    s.playback_block.resize(kBlockBytes);
    // A read error ends the playback as the end of the file does.
    s.playback_block_end = std::fread(s.playback_block.data(), 1, kBlockBytes, s.capture_file);
  }
  return std::span<const uint8_t>(s.playback_block).subspan(
      s.playback_block_at, s.playback_block_end - s.playback_block_at);
}

void playback_take(Vestor& v, size_t n) { v.shell.playback_block_at += n; }

void playback_forget_block(Vestor& v) {
  v.shell.playback_block_at = 0;
  v.shell.playback_block_end = 0;
}

int playback_next_byte(Vestor& v) {
  std::span<const uint8_t> bytes = playback_bytes(v);
  if (bytes.empty()) return kPlaybackFileEnd;
  playback_take(v, 1);
  ++v.shell.playback_position;
  return bytes[0];
}
