// The selected message protocol; commands name the protocols they accept as a mask of these.
#pragma once

#include <cstdint>

enum ProtocolMode : uint16_t {
  KorvaneBinary = 1,
  KorvaneNmea = 2,
  TalvexBinary = 4,
  TalvexNmea = 8,
};

constexpr bool is_binary_protocol(ProtocolMode p) { return p == KorvaneBinary || p == TalvexBinary; }
constexpr bool is_nmea_protocol(ProtocolMode p) { return p == KorvaneNmea || p == TalvexNmea; }
constexpr bool is_korvane_protocol(ProtocolMode p) { return p == KorvaneBinary || p == KorvaneNmea; }
constexpr bool is_talvex_protocol(ProtocolMode p) { return p == TalvexBinary || p == TalvexNmea; }
