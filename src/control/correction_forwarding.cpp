/*
 * Collects usable correction bytes across many calls and, once enough are held, packs them into
 * one message for the selected receiver family. The partial message lives in the serial state
 * between calls, and the tick of the last send holds back further reading until the pause is over.
 */
#include "control/correction_forwarding.h"

#include <algorithm>
#include <cstdlib>

#include "binproto/frame_checksum.h"
#include "binproto/frame_send.h"
#include "binproto/talvex_words.h"
#include "console/timing.h"
#include "counters/counter_lists.h"
#include "korvane/korvane_words.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr int64_t kPacingTicks = 5;  // |last - now + 5| > 5: more than 10 ticks, or midnight

// Low byte first: 0x41 then 0x52 gives 0x5241.
uint16_t byte_pair(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

int16_t accept_correction_length(int16_t entry, int16_t current) {
  if (entry == 0) return 2;
  if (entry >= kCorrectionLengthMin && entry <= kCorrectionLengthMax) return entry;
  return current;
}

bool forward_corrections(Vestor& v) {
  ProtocolMode protocol = v.shell.protocol;
  if (protocol != KorvaneBinary && protocol != TalvexBinary) return false;

  uint32_t now = read_tick_count(v);
  // Worked in signed 64 bits so that a count restarted at midnight shows as a large positive
  // difference. With a last send at tick 100, tick 110 gives -5 and still waits, while 111 gives
  // -6 and goes on.
  int64_t since = static_cast<int64_t>(v.shell.last_correction_tick) - now + kPacingTicks;
  if (std::llabs(since) <= kPacingTicks) return false;

  int byte = rtcm_ring_get(v);
  if (byte < 0) return false;
  // An unusable byte is used up without being stored, and the bytes already held stay.
  if (byte < 0x40 || byte > 0x7F) return true;

  SerialState& s = v.serial;
  // Whatever the stored length, the buffer and the frame hold at most 32 words.
  int length = std::clamp<int>(v.shell.correction_length, kCorrectionLengthMin, kCorrectionLengthMax);
  // The count is at most 63 here, because reaching 2 x length, 64 at the longest, sends and resets
  // it below.
  s.correction_buffer[static_cast<size_t>(s.correction_count)] = static_cast<uint8_t>(byte);
  ++s.correction_count;
  if (s.correction_count < 2 * length) return true;

  auto& f = v.bin.out_frame;
  // The index of the first correction word in the frame (word 1 at index 0).
  auto first_data = static_cast<size_t>(Korvane210Words::kCorrections - 1);
  if (protocol == KorvaneBinary) {
    begin_binary_frame(v, 210, length + 6);
    count_korvane_message(v, 210);
  } else {
    f[0] = kFrameSync;
    f[1] = 1351;
    f[2] = static_cast<uint16_t>(length + 1);
    f[3] = 0x0700;
    f[5] = 0;
    first_data = static_cast<size_t>(Words1351::kCorrections - 1);
    count_talvex_message(v, 1351);
  }
  for (int i = 0; i < length; ++i)
    f[first_data + static_cast<size_t>(i)] = byte_pair(&s.correction_buffer[static_cast<size_t>(2 * i)]);
  send_binary_message(v);

  s.correction_count = 0;
  // The clock is read again rather than reusing now, so the pause runs from the end of the send.
  v.shell.last_correction_tick = read_tick_count(v);
  return true;
}
