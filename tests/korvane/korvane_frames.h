// KORVANE binary frames for the rig tests: real fields are stored with the encoders (their
// bytes are checked on their own), and frames reach the program through the frame collector.
#pragma once

#include <cstdint>
#include <vector>

#include "binproto/frame_checksum.h"
#include "korvane/korvane_float.h"
#include "rig/frames.h"
#include "rig/rig.h"
#include "rig/test_frame.h"

inline TestFrame& real32(TestFrame& f, int n, double x) {
  KorvaneFloat32 b = encode_korvane_float32(x);
  return f.word(n, b[0] | (b[1] << 8)).word(n + 1, b[2] | (b[3] << 8));
}

inline TestFrame& real48(TestFrame& f, int n, double x) {
  KorvaneFloat48 b = encode_korvane_float48(x);
  return f.word(n, b[0] | (b[1] << 8)).word(n + 1, b[2] | (b[3] << 8)).word(n + 2, b[4] | (b[5] << 8));
}

inline void deliver(Rig& rig, const TestFrame& f) { consume_bytes(rig, f.bytes()); }

// A header-only frame from the receiver with these flags (an acknowledgement).
inline void deliver_flags(Rig& rig, uint16_t number, uint16_t flags) {
  consume_bytes(rig, encode_binary_frame(number, flags, {}));
}

// Navigation solution 103 (k = 0) or 153 (k = 2): Monday 01:00, week 2304, UTC 12:34:56.750 on
// 2023-06-21, latitude -0.5 rad, longitude 2.5 rad, height 12.5 m, 6 satellites, FOM 3, 3D,
// velocity east 3, north 4, up -1 m/s, channel 2 marked.
inline TestFrame navigation_frame(int k) {
  TestFrame f(k == 0 ? 103 : 153, k == 0 ? 58 : 64);
  real48(f, 6 + k, 90000.0);
  f.word(9 + k, 2304).word(10 + k, 1);
  real48(f, 11 + k, 45296.75);
  f.word(14 + k, 21).word(15 + k, 6).word(16 + k, 2023).longword(17 + k, 123456);
  real48(f, 19 + k, -4052052.5);
  real48(f, 22 + k, 4212836.25);
  real48(f, 25 + k, -2545105.0);
  real32(f, 28 + k, 3.0);
  real32(f, 30 + k, 4.0);
  real32(f, 32 + k, -1.0);
  real48(f, 34 + k, -0.5);
  real48(f, 37 + k, 2.5);
  real32(f, 40 + k, 12.5);
  f.word(42 + k, 150).word(43 + k, 200).word(44 + k, 250).word(45 + k, 120).word(46 + k, 300);
  // Channels 1-5: satellite 5, 9, 12, 17, 30.
  const int sats[] = {5, 9, 12, 17, 30};
  for (int c = 1; c <= 5; ++c)
    f.word(45 + k + 2 * c, (3 << 9) | sats[c - 1]).word(46 + k + 2 * c, 45 << 8);
  f.word(61 + k, 0x1FB).word(62 + k, 1).word(63 + k, 0x2000 | 0x0300 | 0x0060 | 0x0008);
  return f;
}
