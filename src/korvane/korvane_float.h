// The two real formats of the KORVANE binary protocol. Both hold a normalised binary fraction
// 0.1fff... (at least 0.5, below 1) whose leading 1 is not stored, an excess-128 exponent E and
// a sign: value = (-1)^sign x 0.1fff...(binary) x 2^(E - 128). Exactly 0 is all-zero bytes.
//
// KorvaneFloat32, 4 bytes in frame order: E; fraction bits 0-7; bits 8-15; sign in bit 7 with
// bits 16-22. The 23 fraction bits are those of the value rounded to single precision.
// KorvaneFloat48, 6 bytes: E; fraction bits 0-7, 8-15, 16-23, 24-31; sign in bit 7 with bits
// 32-38. The 39 fraction bits are the top 39 of the double's 52; the 13 lowest are dropped.
//
// Values the formats cannot hold: a magnitude of 2^-129 or less (E = 0 with a zero fraction
// would read back as 0) is sent as 0; a magnitude at or above 2^127, an infinity included, is sent as the
// largest one of its sign (E = 255, all fraction bits set); a NaN is sent as 0.
#pragma once

#include <array>
#include <cstdint>

using KorvaneFloat32 = std::array<uint8_t, 4>;
using KorvaneFloat48 = std::array<uint8_t, 6>;

KorvaneFloat32 encode_korvane_float32(double value);
KorvaneFloat48 encode_korvane_float48(double value);

// Any bytes decode: all zero is 0.0, everything else by the formula above.
float decode_korvane_float32(const KorvaneFloat32& bytes);
double decode_korvane_float48(const KorvaneFloat48& bytes);
