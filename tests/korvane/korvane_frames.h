// KORVANE binary frames for the rig tests: real fields are stored with the encoders (their
// bytes are checked on their own), and frames reach the program through the frame collector.
#pragma once

#include <cstdint>
#include <vector>

#include "binproto/frame_checksum.h"
#include "korvane/korvane_float.h"
#include "korvane/korvane_words.h"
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
  using N = KorvaneNavigationWords;
  TestFrame f(k == 0 ? 103 : 153, k == 0 ? N::kDataWords103 : N::kDataWords153);
  real48(f, N::kTimeOfWeek + k, 90000.0);
  f.word(N::kGpsWeek + k, 2304).word(N::kTimeValid + k, 1);
  real48(f, N::kUtcTime + k, 45296.75);
  f.word(N::kDay + k, 21).word(N::kMonth + k, 6).word(N::kYear + k, 2023);
  f.longword(N::kTimeTag + k, 123456);
  real48(f, N::kEcef + k, -4052052.5);
  real48(f, N::kEcef + 3 + k, 4212836.25);
  real48(f, N::kEcef + 6 + k, -2545105.0);
  real32(f, N::kVelocityEast + k, 3.0);
  real32(f, N::kVelocityNorth + k, 4.0);
  real32(f, N::kVelocityUp + k, -1.0);
  real48(f, N::kLatitude + k, -0.5);
  real48(f, N::kLongitude + k, 2.5);
  real32(f, N::kHeight + k, 12.5);
  // HDOP, VDOP, PDOP, TDOP, GDOP.
  const int d = N::kDilutions + k;
  f.word(d, 150).word(d + 1, 200).word(d + 2, 250).word(d + 3, 120).word(d + 4, 300);
  // Channels 1-5: satellite 5, 9, 12, 17, 30.
  const int sats[] = {5, 9, 12, 17, 30};
  for (int c = 1; c <= 5; ++c)
    f.word(N::channel(c) + k, (3 << 9) | sats[c - 1]).word(N::channel(c) + k + 1, 45 << 8);
  f.word(N::kClockDrift + k, 0x1FB).word(N::kPowerMode + k, 1);
  f.word(N::kStatus + k, 0x2000 | 0x0300 | 0x0060 | 0x0008);
  return f;
}
