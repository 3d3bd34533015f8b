// The NMEA sentence collector with its handlers. The first byte picks the protocol (bit 0:
// clear TALVEX NMEA, set KORVANE NMEA) and the reading (bit 1 set: relaxed); the rest arrive
// on the GPS port.
#include "fuzz_program.h"
#include "nmea/nmea_collector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::consume_received(data, size, "-C1TN", "-C1KN", consume_nmea_byte, true);
  return 0;
}
