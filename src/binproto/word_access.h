// Frame accessors: a frame is an array of 16-bit words numbered from 1 (word 1 is the sync
// word, word 6 the first data word). Getters copy a field out of the frame and return it;
// setters store whole words or OR bits in. A word index outside the array reads as 0 and
// is not written, so no layout can reach past the buffer.
#pragma once

#include <cstdint>
#include <span>

using FrameView = std::span<const uint16_t>;
using FrameSpan = std::span<uint16_t>;

uint16_t get_bit(uint16_t& dest, FrameView frame, int i, int b);
uint16_t get_bits(uint16_t& dest, FrameView frame, int i, int shift, int width);
uint8_t get_byte(uint8_t& dest, FrameView frame, int i, int k);
uint16_t get_word(uint16_t& dest, FrameView frame, int i);
int16_t get_word(int16_t& dest, FrameView frame, int i);
uint32_t get_long(uint32_t& dest, FrameView frame, int i);
int32_t get_long(int32_t& dest, FrameView frame, int i);
void get_triple(uint16_t (&dest)[3], FrameView frame, int i);

void put_bit(uint16_t v, FrameSpan frame, int i, int b);
void put_bits(uint16_t v, FrameSpan frame, int i, int shift, int width);
void put_word(uint16_t v, FrameSpan frame, int i);
void put_long(uint32_t v, FrameSpan frame, int i);

// The word at 1-based index i, or 0 outside the frame.
uint16_t frame_word(FrameView frame, int i);
