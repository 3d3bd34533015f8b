// The binary frame collector with the TALVEX and KORVANE dispatchers and every handler behind
// them. The first byte picks the protocol; the rest arrive on the GPS port.
#include "binproto/frame_collector.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Program p({(data[0] & 1) != 0 ? "-C1KB" : "-C1TB"});
  // The counters are compared every few bytes: a step back shows between any two checks.
  fuzz::CounterSnapshot before(p.v);
  for (size_t i = 1; i < size; ++i) {
    consume_binary_byte(p.v, data[i]);
    if (i % 16 == 0 || i + 1 == size) {
      before.check_not_below(p.v);
      before = fuzz::CounterSnapshot(p.v);
    }
  }
  fuzz::check_screen(p);
  fuzz::check(!p.v.shell.quit, "received bytes ended the program");
  return 0;
}
