// A caster's answer read by the NTRIP client: fed whole, byte by byte and in pieces of sizes
// drawn from the input itself, it must end in the same status with the same message, the same
// refusal kind and the same correction bytes, however the reads split it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_program.h"
#include "host/net/ntrip_protocol.h"

namespace {

struct Outcome {
  NtripStatus status;
  std::string message;
  bool final_refusal;
  std::vector<uint8_t> payload;
  bool operator==(const Outcome&) const = default;
};

template <typename NextPiece>
Outcome read_in_pieces(const uint8_t* data, size_t size, NextPiece next_piece) {
  NtripReply reply;
  Outcome o{};
  for (size_t at = 0; at < size;) {
    size_t take = std::min(size - at, next_piece());
    reply.feed(data + at, take, o.payload);
    at += take;
  }
  o.status = reply.status();
  o.message = reply.message();
  o.final_refusal = reply.final_refusal();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome whole = read_in_pieces(data, size, [&] { return size; });
  const Outcome bytes = read_in_pieces(data, size, [] { return size_t{1}; });
  // Piece sizes from 1 to 4096, drawn from a generator seeded by the input.
  uint32_t state = 2166136261u;
  for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  const Outcome pieces = read_in_pieces(data, size, [&] {
    state = state * 1664525u + 1013904223u;
    return size_t{1} + (state >> 20);
  });
  fuzz::check(whole == bytes, "an answer read byte by byte differs from the answer read whole");
  fuzz::check(whole == pieces, "an answer read in pieces differs from the answer read whole");
  return 0;
}
