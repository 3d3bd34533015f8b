// The binary frame collector with the TALVEX and KORVANE dispatchers and every handler behind
// them. The first byte picks the protocol (even TALVEX, odd KORVANE); the rest arrive on the
// GPS port.
#include "dispatch/frame_collector.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::consume_received(data, size, "-C1TB", "-C1KB", consume_binary_byte);
  return 0;
}
