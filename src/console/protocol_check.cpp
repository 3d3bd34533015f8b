/*
 * Gates a command on the selected protocol; a match returns with the screen untouched.
 */
#include "console/protocol_check.h"

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "vestor.h"

bool require_protocol(Vestor& v, uint16_t mask) {
  // TalvexBinary (4) passes mask 5 but not mask 3.
  if ((static_cast<uint16_t>(v.shell.protocol) & mask) != 0) return true;
  clear_prompt_line(v);
  write_text(v, kNotSupportedMessage);
  ring_bells(v, 2);
  delay_seconds(v, 1.0f);
  return false;
}
