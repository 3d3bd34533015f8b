// The byte source of a playback: the capture file read back through the decoders.
#pragma once

struct Vestor;

// Next byte of the capture file during playback, or -1 at its end.
int playback_next_byte(Vestor& v);

// The capture file's current position in bytes from its start: the bytes read during a
// playback, the bytes written while recording; -1 when there is no capture file.
long capture_file_position(Vestor& v);
