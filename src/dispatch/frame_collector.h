// The binary frame collector: takes received bytes one at a time, finds frames, checks them and
// hands good ones to the dispatcher of the selected protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct Vestor;

void consume_binary_byte(Vestor& v, uint8_t byte);
// The same for a run of bytes, up to the end of the first good frame among them (or a pause):
// returns how many were taken. `position` counts them, each before the frame it ends is
// handled, so the frame's end position is noted as with one byte at a time. With
// `next_frame_too`, a frame that lay whole among the bytes may be followed by the next one in
// the same call while that says so, asked after each such frame.
size_t consume_binary_bytes(Vestor& v, std::span<const uint8_t> bytes, int64_t& position,
                            bool (*next_frame_too)(const Vestor&) = nullptr);
void reset_frame_collector(Vestor& v);
