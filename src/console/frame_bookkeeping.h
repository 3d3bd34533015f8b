// What happens after every complete frame or sentence, live or played back: the capture file
// position is noted for stepping back, then the loop pauses (step mode) or waits the
// inter-message delay.
#pragma once

struct Vestor;

// After a good binary frame or a handled sentence has been dispatched: note the capture file
// position, then pause or wait.
void note_frame_end(Vestor& v);
// After a sentence that failed its checksum: pause or wait only, no position is noted.
void pause_or_wait_after_frame(Vestor& v);
