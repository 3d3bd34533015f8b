// The TALVEX binary dispatcher: acknowledgements, the two filters, the time tag and the handler
// of each message number.
#pragma once

#include <cstdint>

struct Vestor;

// " UNSUPPORTED BINARY MESSAGE %04d" on the prompt line: a number neither the dispatcher nor
// the command encoders know.
// Dispatches the received frame copy. Returns 1 when the frame was an acknowledgement, was
// filtered out or had a handler; 0 when its number is unsupported.
int dispatch_talvex_frame(Vestor& v);
