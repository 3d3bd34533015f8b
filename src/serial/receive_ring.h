// Storing into and taking from a receive ring. The port's reader alone advances the write
// index and the main loop alone the read index; each index wraps to 0 at the ring size.
#pragma once

#include <cstdint>

#include "serial/serial_state.h"

// Stores a byte at the write index. A full ring keeps its unread bytes: the byte is counted as
// lost instead, and the next byte stored carries the gap mark.
template <size_t N>
void ring_store(ReceiveRing<N>& ring, uint8_t byte) {
  uint16_t w = ring.write.load(std::memory_order_relaxed);
  auto next = static_cast<uint16_t>(w + 1);
  if (next >= N) next = 0;
  if (next == ring.read.load(std::memory_order_acquire)) {
    ring.lost.fetch_add(1, std::memory_order_relaxed);
    ring.losing = true;
    return;
  }
  ring.bytes[w] = byte;
  ring.after_gap[w] = ring.losing ? 1 : 0;
  ring.losing = false;
  ring.write.store(next, std::memory_order_release);
}

// The byte at the read index, or -1 when the ring is empty. `after_gap` is set when bytes were
// lost just before it.
template <size_t N>
int ring_get(ReceiveRing<N>& ring, bool& after_gap) {
  uint16_t r = ring.read.load(std::memory_order_relaxed);
  if (r == ring.write.load(std::memory_order_acquire)) return -1;
  int byte = ring.bytes[r];
  after_gap = ring.after_gap[r] != 0;
  r = static_cast<uint16_t>(r + 1);
  if (r >= N) r = 0;
  ring.read.store(r, std::memory_order_release);
  return byte;
}

template <size_t N>
int ring_get(ReceiveRing<N>& ring) {
  bool ignored = false;
  return ring_get(ring, ignored);
}

// Empties the ring from the reading side: the read index catches up with the write index.
template <size_t N>
void ring_flush(ReceiveRing<N>& ring) {
  ring.read.store(ring.write.load(std::memory_order_acquire), std::memory_order_release);
}

// Empties a ring whose writer is stopped: both indices to 0.
template <size_t N>
void ring_reset(ReceiveRing<N>& ring) {
  ring.write.store(0, std::memory_order_relaxed);
  ring.read.store(0, std::memory_order_relaxed);
  ring.losing = false;
}
