/*
 * Builds a frame in a zeroed scratch array on the stack, counts it, then moves it to the shared
 * outgoing buffer and sends it. Counting comes before sending because send_binary_message may
 * refresh the counter table. A refused command returns early, leaving buffer and counters
 * unchanged.
 */
#include "binproto/command_send.h"

#include <algorithm>
#include <array>

#include "binproto/frame_send.h"
#include "counters/counter_lists.h"
#include "vestor.h"

namespace {

constexpr uint16_t kTimingFlag = 0x2000;
// Header request: words 1-7 are copied (header and the two words after it).
constexpr int kHeaderRequestWords = 7;
// Log request with timing: header, three data words and the data checksum's place.
constexpr int kLogRequestWords = 10;

using Scratch = std::array<uint16_t, kOutFrameWords>;

void copy_and_send(Vestor& v, const Scratch& scratch, int words) {
  std::copy_n(scratch.begin(), words, v.bin.out_frame.begin());
  send_binary_message(v);
}

}  // namespace

int send_talvex_command(Vestor& v, uint16_t number) {
  Scratch scratch{};
  if (encode_message(v, scratch, number) == 0) return 0;
  count_talvex_message(v, number);
  // Word 3 holds the data word count N. The data checksum is not copied, since send_binary_message
  // writes it: 1210 copies 5 + 14 = 19 words.
  copy_and_send(v, scratch, 5 + scratch[2]);
  return 1;
}

void send_talvex_query(Vestor& v, uint16_t number) {
  Scratch scratch{};
  build_header_frame(scratch, {number, kQueryFlags});
  count_talvex_query(v);
  copy_and_send(v, scratch, kHeaderRequestWords);
}

void send_talvex_log_request(Vestor& v, const LogRequest& request) {
  Scratch scratch{};
  int words = kHeaderRequestWords;
  if (request.flags & kTimingFlag) {
    build_log_request(scratch, request);
    words = kLogRequestWords;
  } else {
    build_header_frame(scratch, {request.number, request.flags});
  }
  count_talvex_log(v);
  copy_and_send(v, scratch, words);
}
