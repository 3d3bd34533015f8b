// What happens after every complete frame or sentence, live or played back: the capture file
// position is noted for stepping back, then the loop pauses (step mode) or waits the
// inter-message delay.
//
// Inline, since a fast playback notes millions of frames a second: without a delay the wait is
// not called at all.
#pragma once

#include "console/capture_position.h"
#include "console/timing.h"
#include "vestor.h"

// After a sentence that failed its checksum: pause or wait only, no position is noted.
inline void pause_or_wait_after_frame(Vestor& v) {
  ShellState& s = v.shell;
  s.frame_ended = true;
  if (s.step_mode)
    s.pause = true;
  else if (s.inter_message_delay > 0.0f)  // no delay, or none that is a number: no wait
    wait_between_messages(v, s.inter_message_delay);
}

// After a good binary frame or a handled sentence has been dispatched: note the capture file
// position, then pause or wait.
inline void note_frame_end(Vestor& v) {
  long position = capture_file_position(v);
  if (position >= 0) {
    FramePositionTable& t = v.shell.frame_positions;
    t.positions[t.next] = position;
    t.next = static_cast<uint16_t>((t.next + 1u) % kFramePositionCount);
  }
  pause_or_wait_after_frame(v);
}
