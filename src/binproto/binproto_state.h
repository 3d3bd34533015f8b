// State of the binary protocol core: the outgoing frame buffer, the receive frame collector and
// the received frame copy.
#pragma once

#include <array>
#include <cstdint>

// Largest frame accepted: 1,024 bytes, 512 words.
constexpr int kFrameMaxBytes = 1024;
constexpr int kFrameMaxWords = kFrameMaxBytes / 2;

struct BinprotoState {
  std::array<uint16_t, kFrameMaxWords> out_frame{};
};
