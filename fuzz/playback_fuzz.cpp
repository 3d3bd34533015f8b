// Playback with step and step back over an arbitrary capture file. The first byte picks the
// protocol and the keys pressed: each of its high bits chooses step (".") or step back (",")
// for one round of the loop, and Space lets the playback run for a round.
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kProtocols[] = {"-C1TB", "-C1KB", "-C1TN", "-C1KN"};
  const uint8_t control = data[0];
  fuzz::write_file("play.cap",
                   std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  fuzz::Program p({kProtocols[control & 3]});
  p.run();
  p.keys.push_name("r");
  p.keys.type("play.cap");
  p.keys.push_name("Enter", true);
  p.run();
  fuzz::check(p.v.shell.playback || size == 1, "the playback did not start");
  for (int round = 0; round < 12 && p.v.shell.playback; ++round) {
    const int choice = round < 6 ? (control >> (2 + round)) & 1 : round & 1;
    p.keys.push_name(round == 6 ? "Space" : choice != 0 ? "," : ".");
    p.run(20000);
    fuzz::check_screen(p);
    fuzz::check(p.v.shell.playback_position <= static_cast<int64_t>(size - 1),
                "the playback went past the end of its file");
  }
  fuzz::check(!p.v.shell.quit, "the playback ended the program");
  return 0;
}
