/*
 * Records capture positions in a ring after each frame, then pauses or waits for the configured
 * delay.
 */
#include "console/frame_bookkeeping.h"

#include "console/capture_position.h"
#include "console/timing.h"
#include "vestor.h"

void note_frame_end(Vestor& v) {
  long position = capture_file_position(v);
  if (position >= 0) {
    FramePositionTable& t = v.shell.frame_positions;
    t.positions[t.next] = position;
    // After the last slot the index wraps to 0, so the newest position overwrites the oldest.
    t.next = static_cast<uint16_t>((t.next + 1) % kFramePositionCount);
  }
  pause_or_wait_after_frame(v);
}

void pause_or_wait_after_frame(Vestor& v) {
  v.shell.frame_ended = true;
  if (v.shell.step_mode)
    v.shell.pause = true;
  else
    wait_between_messages(v, v.shell.inter_message_delay);
}
