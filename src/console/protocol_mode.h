// The selected message protocol; commands name the protocols they accept as a mask of these.
#pragma once

#include <cstdint>

enum ProtocolMode : uint16_t {
  KorvaneBinary = 1,
  KorvaneNmea = 2,
  TalvexBinary = 4,
  TalvexNmea = 8,
};

inline bool is_binary_protocol(ProtocolMode p) { return p == KorvaneBinary || p == TalvexBinary; }
inline bool is_nmea_protocol(ProtocolMode p) { return p == KorvaneNmea || p == TalvexNmea; }
inline bool is_korvane_protocol(ProtocolMode p) { return p == KorvaneBinary || p == KorvaneNmea; }
inline bool is_talvex_protocol(ProtocolMode p) { return p == TalvexBinary || p == TalvexNmea; }
