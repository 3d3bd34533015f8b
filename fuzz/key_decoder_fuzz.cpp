// The key decoder: whatever a terminal sends, in whatever pieces and at whatever pace, every
// byte ends as a key or is dropped once its wait is over, and every key is one the PC
// keyboard has. Each input byte below 0x08 is a pause of that many 10 ms steps instead of a
// byte, so the fuzzer can split sequences and let lone Esc keys time out.
#include <cstdint>
#include <string>

#include "fuzz_program.h"
#include "host/terminal/key_decoder.h"

namespace {

void take_keys(KeyDecoder& d, double now) {
  for (int guard = 0; guard < 100000; ++guard) {
    std::optional<KeyEvent> k = d.next(now);
    if (!k) return;
    fuzz::check(k->scan_code != 0 || k->character != 0, "a key with neither a scan code nor a character");
  }
  fuzz::fail("the decoder kept giving keys");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder d;
  double now = 0.0;
  std::string piece;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] < 0x08) {
      d.feed(piece, now);
      piece.clear();
      take_keys(d, now);
      now += 0.010 * data[i];
      continue;
    }
    piece.push_back(static_cast<char>(data[i]));
  }
  d.feed(piece, now);
  take_keys(d, now);
  // Once the escape wait is over nothing may stay pending.
  now += 2 * KeyDecoder::kEscapeTimeout;
  take_keys(d, now);
  fuzz::check(!d.pending(), "bytes left pending after the escape wait");
  fuzz::check(!d.deadline().has_value(), "a deadline with nothing pending");
  return 0;
}
