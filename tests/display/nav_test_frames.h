// Frames of the navigation, channel, satellite and settings messages with one plausible
// value in every field, for the page tests to start from and change.
#pragma once

#include "binproto/talvex_words.h"
#include "dispatch/talvex_handlers.h"
#include "rig/rig.h"
#include "rig/test_frame.h"

// The UTC date and time 2023-06-21 14:05:09 and one set of error estimates, from the first
// words of the two blocks 1000 and 1001 share.
inline void put_utc_and_errors(TestFrame& f, int time, int errors) {
  using T = SolutionTimeWords;
  using E = ErrorEstimateWords;
  f.word(time + T::kUtcDay, 21).word(time + T::kUtcMonth, 6).word(time + T::kUtcYear, 2023);
  f.word(time + T::kUtcHours, 14).word(time + T::kUtcMinutes, 5).word(time + T::kUtcSeconds, 9);
  f.longword(errors + E::kEhpe, 150).longword(errors + E::kEvpe, 250);
  f.longword(errors + E::kEte, 3000).word(errors + E::kEhve, 12);
  f.longword(errors + E::kClockBias, 123456).longword(errors + E::kClockBiasSigma, 200);
  f.longword(errors + E::kClockDrift, -5000).longword(errors + E::kClockDriftSigma, 1);
}

// 1000: 7 satellites, P and D solution, 2023-06-21 14:05:09, S33°30' E151°15' at 12345.67 m.
inline TestFrame frame_1000() {
  using W = Words1000;
  using T = SolutionTimeWords;
  constexpr int t = W::kGpsTime;
  TestFrame f(1000, W::kDataWords);
  f.longword(W::kTimeTag, 123456);
  f.word(W::kSequence, 42).word(W::kMeasurementSequence, 41).word(W::kInvalidBits, 0);
  f.word(W::kTypeBits, 0x0005).word(W::kSatellitesUsed, 7).word(W::kPolar, 0);
  f.word(t + T::kGpsWeek, 2250);
  f.longword(t + T::kGpsSeconds, 345600).longword(t + T::kGpsNanoseconds, 999999999);
  f.longword(W::kLatitude, -58468775).longword(W::kLongitude, 263981011);
  f.longword(W::kHeight, 1234567).word(W::kGeoidalSeparation, -2960);
  f.longword(W::kGroundSpeed, 1000).word(W::kTrueCourse, 1571);
  f.word(W::kMagneticVariation, -123).word(W::kClimbRate, -250).word(W::kDatum, 47);
  put_utc_and_errors(f, t, W::kErrors);
  return f;
}

// 1001: the same time, X, Y, Z and their velocities.
inline TestFrame frame_1001() {
  using W = Words1001;
  using T = SolutionTimeWords;
  constexpr int t = W::kGpsTime;
  TestFrame f(1001, W::kDataWords);
  f.longword(W::kTimeTag, 123456);
  f.word(W::kSequence, 52).word(W::kMeasurementSequence, 51).word(W::kInvalidBits, 0);
  f.word(W::kTypeBits, 0x0001).word(W::kSatellitesUsed, 6).word(t + T::kGpsWeek, 2250);
  f.longword(t + T::kGpsSeconds, 7).longword(t + T::kGpsNanoseconds, 123456789);
  f.longword(W::kPosition, 123456789).longword(W::kPosition + 2, -987654321);
  f.longword(W::kPosition + 4, 0);
  f.longword(W::kVelocity, 150).longword(W::kVelocity + 2, -25).longword(W::kVelocity + 4, 0);
  f.word(W::kDatum, 47);
  put_utc_and_errors(f, t, W::kErrors);
  return f;
}

// 1002: channels 1-8 tracking (U, V, C set), 9-12 with only E set.
inline TestFrame frame_1002() {
  using W = Words1002;
  TestFrame f(1002, W::kDataWords);
  f.longword(W::kTimeTag, 123457);
  f.word(W::kSequence, 43).word(W::kMeasurementSequence, 41).word(W::kGpsWeek, 2251);
  f.longword(W::kGpsSeconds, 345601).longword(W::kGpsNanoseconds, 5000000);
  for (int c = 0; c < 12; ++c)
    f.word(W::channel(c) + W::kStatus, c < 8 ? 0x000D : 0x0002)
        .word(W::channel(c) + W::kSatellite, c + 2)
        .word(W::channel(c) + W::kCarrierToNoise, 30 + c);
  return f;
}

// 1003: DOPs and eight visible satellites, azimuths from -1.5 rad up in 0.6 rad steps.
inline TestFrame frame_1003(int visible = 8) {
  using W = Words1003;
  TestFrame f(1003, W::kDataWords);
  f.longword(W::kTimeTag, 123458);
  f.word(W::kSequence, 44).word(W::kGdop, 150).word(W::kPdop, 220).word(W::kHdop, 110);
  f.word(W::kVdop, 190).word(W::kTdop, 90);
  f.word(W::kVisibleCount, visible);
  for (int k = 0; k < 12; ++k)
    f.word(W::satellite(k) + W::kSatellite, 3 + 2 * k)
        .word(W::satellite(k) + W::kAzimuth, -15000 + 6000 * k)
        .word(W::satellite(k) + W::kElevation, 500 + 1800 * k);
  return f;
}

// 1005: station 123, corrections 7 s old, healthy and enabled, three satellites.
inline TestFrame frame_1005(int entries = 3) {
  using W = Words1005;
  TestFrame f(1005, W::kDataWords);
  f.longword(W::kTimeTag, 123459);
  f.word(W::kSequence, 45).word(W::kStatus, 0x0001).word(W::kStationId, 123);
  f.word(W::kCorrectionAge, 7).word(W::kEntryCount, entries);
  f.word(W::entry(0), 0x0045).word(W::entry(1), 0x1FC7).word(W::entry(2), 0x0A0C);
  for (int k = 3; k < 12; ++k) f.word(W::entry(k), 20 + k);
  return f;
}

// 1012: mask 0.087 rad, 4 satellites with A and D, all enabled, LAKE, satellites 1 and 3
// excluded.
inline TestFrame frame_1012() {
  using W = Words1012;
  TestFrame f(1012, W::kDataWords);
  f.longword(W::kTimeTag, 123460);
  f.word(W::kSequence, 46).word(W::kEnableBits, 0x0001).word(W::kColdStartTimeout, 300);
  f.word(W::kDgpsTimeout, 30).word(W::kElevationMask, 87);
  f.word(W::kSelectionLow, 0xFFFA).word(W::kSelectionHigh, 0xFFFF);
  f.word(W::kValidityBits, 0x0003).word(W::kValidityMinSatellites, 4);
  f.longword(W::kMaxEhpe, 5000).longword(W::kMaxEvpe, 7500).word(W::kPlatform, 3);
  return f;
}

// Hands a frame to a handler as the dispatcher does.
inline void deliver(Rig& rig, void (*handler)(Vestor&, FrameView), const TestFrame& f) {
  std::vector<uint16_t> words = f.words();
  handler(rig.v, words);
}
