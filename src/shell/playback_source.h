// The byte source of a playback: the capture file read back through the decoders.
#pragma once

struct Vestor;

// Next byte of the capture file during playback, or -1 at its end.
int playback_next_byte(Vestor& v);
