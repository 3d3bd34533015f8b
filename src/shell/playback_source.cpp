#include "shell/playback_source.h"

#include "vestor.h"

// Placeholder until playback lands.
int playback_next_byte(Vestor&) { return -1; }
