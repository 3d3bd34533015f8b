// Frames of the navigation, channel, satellite and settings messages with one plausible
// value in every field, for the page tests to start from and change.
#pragma once

#include "dispatch/talvex_handlers.h"
#include "rig/rig.h"
#include "rig/test_frame.h"

// 1000: 7 satellites, P and D solution, 2023-06-21 14:05:09, S33°30' E151°15' at 12345.67 m.
inline TestFrame frame_1000() {
  TestFrame f(1000, 49);
  f.longword(6, 123456);  // time tag
  f.word(8, 42).word(9, 41).word(10, 0).word(11, 0x0005).word(12, 7).word(13, 0).word(14, 2250);
  f.longword(15, 345600).longword(17, 999999999);
  f.word(19, 21).word(20, 6).word(21, 2023).word(22, 14).word(23, 5).word(24, 9);
  f.longword(27, -58468775).longword(29, 263981011).longword(31, 1234567);
  f.word(33, -2960).longword(34, 1000).word(36, 1571).word(37, -123).word(38, -250);
  f.word(39, 47).longword(40, 150).longword(42, 250).longword(44, 3000).word(46, 12);
  f.longword(47, 123456).longword(49, 200).longword(51, -5000).longword(53, 1);
  return f;
}

// 1001: the same time, X, Y, Z and their velocities.
inline TestFrame frame_1001() {
  TestFrame f(1001, 48);
  f.longword(6, 123456);
  f.word(8, 52).word(9, 51).word(10, 0).word(11, 0x0001).word(12, 6).word(13, 2250);
  f.longword(14, 7).longword(16, 123456789);
  f.word(18, 21).word(19, 6).word(20, 2023).word(21, 14).word(22, 5).word(23, 9);
  f.longword(26, 123456789).longword(28, -987654321).longword(30, 0);
  f.longword(32, 150).longword(34, -25).longword(36, 0);
  f.word(38, 47).longword(39, 150).longword(41, 250).longword(43, 3000).word(45, 12);
  f.longword(46, 123456).longword(48, 200).longword(50, -5000).longword(52, 1);
  return f;
}

// 1002: channels 1-8 tracking (U, V, C set), 9-12 with only E set.
inline TestFrame frame_1002() {
  TestFrame f(1002, 45);
  f.longword(6, 123457);
  f.word(8, 43).word(9, 41).word(10, 2251).longword(11, 345601).longword(13, 5000000);
  for (int c = 0; c < 12; ++c)
    f.word(15 + 3 * c, c < 8 ? 0x000D : 0x0002).word(16 + 3 * c, c + 2).word(17 + 3 * c, 30 + c);
  return f;
}

// 1003: DOPs and eight visible satellites, azimuths from -1.5 rad up in 0.6 rad steps.
inline TestFrame frame_1003(int visible = 8) {
  TestFrame f(1003, 45);
  f.longword(6, 123458);
  f.word(8, 44).word(9, 150).word(10, 220).word(11, 110).word(12, 190).word(13, 90);
  f.word(14, visible);
  for (int k = 0; k < 12; ++k)
    f.word(15 + 3 * k, 3 + 2 * k)
        .word(16 + 3 * k, -15000 + 6000 * k)
        .word(17 + 3 * k, 500 + 1800 * k);
  return f;
}

// 1005: station 123, corrections 7 s old, healthy and enabled, three satellites.
inline TestFrame frame_1005(int entries = 3) {
  TestFrame f(1005, 19);
  f.longword(6, 123459);
  f.word(8, 45).word(9, 0x0001).word(10, 123).word(11, 7).word(12, entries);
  f.word(13, 0x0045).word(14, 0x1FC7).word(15, 0x0A0C);
  for (int k = 3; k < 12; ++k) f.word(13 + k, 20 + k);
  return f;
}

// 1012: mask 0.087 rad, 4 satellites with A and D, all enabled, LAKE, satellites 1 and 3
// excluded.
inline TestFrame frame_1012() {
  TestFrame f(1012, 16);
  f.longword(6, 123460);
  f.word(8, 46).word(9, 0x0001).word(10, 300).word(11, 30).word(12, 87);
  f.word(13, 0xFFFA).word(14, 0xFFFF).word(15, 0x0003).word(16, 4);
  f.longword(17, 5000).longword(19, 7500).word(21, 3);
  return f;
}

// Hands a frame to a handler as the dispatcher does.
inline void deliver(Rig& rig, void (*handler)(Vestor&, FrameView), const TestFrame& f) {
  std::vector<uint16_t> words = f.words();
  handler(rig.v, words);
}
