// The byte source of a playback: the capture file read back through the decoders, read ahead
// a block at a time while the loop decodes.
#pragma once

#include <cstdint>
#include <span>

struct Vestor;

// What playback_next_byte returns when the file has no more bytes (its end or a read error);
// the main loop then ends the playback.
constexpr int kPlaybackFileEnd = -2;

// Next byte of the capture file during playback (0-255), or kPlaybackFileEnd.
int playback_next_byte(Vestor& v);

// The bytes read ahead and not yet taken (waiting for the next block when none are left);
// empty at the end of the file. `playback_take` then takes the first `n` of them; the position
// (`v.shell.playback_position`) is counted by whoever handles them.
std::span<const uint8_t> playback_bytes(Vestor& v);
void playback_take(Vestor& v, size_t n);

// Starts reading the capture file ahead from where it stands (just opened: its start).
void playback_start_reading(Vestor& v);
// Reads on from `position` of the capture file, with nothing read before it given after;
// false, with nothing changed, when the file cannot go there.
bool playback_seek(Vestor& v, int64_t position);
// Stops reading ahead: before the capture file is closed.
void playback_stop_reading(Vestor& v);
