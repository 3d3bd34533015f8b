// The byte source of a playback: the capture file read back through the decoders.
#pragma once

struct Vestor;

// What playback_next_byte returns when the file has no more bytes (its end or a read error);
// the main loop then ends the playback.
constexpr int kPlaybackFileEnd = -2;

// Next byte of the capture file during playback (0-255), or kPlaybackFileEnd.
int playback_next_byte(Vestor& v);
