// The byte source of a playback: the capture file read back through the decoders, a block at a
// time.
#pragma once

#include <cstdint>
#include <span>

struct Vestor;

// What playback_next_byte returns when the file has no more bytes (its end or a read error);
// the main loop then ends the playback.
constexpr int kPlaybackFileEnd = -2;

// Next byte of the capture file during playback (0-255), or kPlaybackFileEnd.
int playback_next_byte(Vestor& v);

// The bytes read ahead and not yet taken (reading the next block when none are left); empty at
// the end of the file. `playback_take` then takes the first `n` of them; the position
// (`v.shell.playback_position`) is counted by whoever handles them.
std::span<const uint8_t> playback_bytes(Vestor& v);
void playback_take(Vestor& v, size_t n);

// Forgets the bytes read ahead: after the file was opened or repositioned.
void playback_forget_block(Vestor& v);
