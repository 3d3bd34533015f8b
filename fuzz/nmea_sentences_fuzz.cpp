// The NMEA sentence collector with its handlers. The first byte picks TALVEX or KORVANE
// NMEA; the rest arrive on the GPS port.
#include "fuzz_program.h"
#include "nmea/nmea_collector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Program p({(data[0] & 1) != 0 ? "-C1KN" : "-C1TN"});
  // The counters are compared every few bytes: a step back shows between any two checks.
  fuzz::CounterSnapshot before(p.v);
  for (size_t i = 1; i < size; ++i) {
    consume_nmea_byte(p.v, data[i]);
    if (i % 16 == 0 || i + 1 == size) {
      before.check_not_below(p.v);
      before = fuzz::CounterSnapshot(p.v);
    }
  }
  fuzz::check_screen(p);
  fuzz::check(!p.v.shell.quit, "received bytes ended the program");
  return 0;
}
