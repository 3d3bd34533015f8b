/*
 * Moves fields between 16-bit frame words and variables. The getters read through frame_word, so a
 * bad index yields 0 instead of a read outside the span. The setters check the index themselves
 * and drop such a write. put_bit and put_bits only OR, so a field's bits must be clear beforehand,
 * while put_word replaces the whole word.
 */
#include "binproto/word_access.h"

namespace {

bool inside(size_t size, int i) { return i >= 1 && static_cast<size_t>(i) <= size; }

// A bit number outside 0-15 names no bit of a 16-bit word: it reads as 0 and sets nothing,
// as a bit field shifted that far would.
bool is_bit(int b) { return b >= 0 && b < 16; }

// The early returns keep the shift between 1 and 15; width 5 gives 0xFFFF >> 11 = 0x001F.
uint16_t width_mask(int width) {
  if (width <= 0) return 0;
  if (width >= 16) return 0xFFFF;
  return static_cast<uint16_t>(0xFFFFu >> (16 - width));
}

}  // namespace

uint16_t frame_word(FrameView frame, int i) {
  return inside(frame.size(), i) ? frame[static_cast<size_t>(i - 1)] : 0;
}

uint16_t get_bit(uint16_t& dest, FrameView frame, int i, int b) {
  dest = static_cast<uint16_t>(is_bit(b) ? (frame_word(frame, i) >> b) & 1u : 0u);
  return dest;
}

// Shifts before masking: word 0xABCD with shift 4 and width 8 becomes 0x0ABC, then 0xBC.
uint16_t get_bits(uint16_t& dest, FrameView frame, int i, int shift, int width) {
  unsigned word = frame_word(frame, i);
  dest = static_cast<uint16_t>((shift >= 16 || shift < 0 ? 0u : word >> shift) & width_mask(width));
  return dest;
}

// Only k = 1 picks the high byte: 0x1234 gives 0x12, and 0x34 for other k.
uint8_t get_byte(uint8_t& dest, FrameView frame, int i, int k) {
  dest = static_cast<uint8_t>((frame_word(frame, i) >> (k == 1 ? 8 : 0)) & 0xFFu);
  return dest;
}

uint16_t get_word(uint16_t& dest, FrameView frame, int i) {
  dest = frame_word(frame, i);
  return dest;
}

int16_t get_word(int16_t& dest, FrameView frame, int i) {
  dest = static_cast<int16_t>(frame_word(frame, i));
  return dest;
}

// The low half comes first: words 1 and 2 give 1 + 2 * 65536 = 131073.
uint32_t get_long(uint32_t& dest, FrameView frame, int i) {
  dest = static_cast<uint32_t>(frame_word(frame, i)) + 65536u * frame_word(frame, i + 1);
  return dest;
}

int32_t get_long(int32_t& dest, FrameView frame, int i) {
  uint32_t u = 0;
  get_long(u, frame, i);
  dest = static_cast<int32_t>(u);
  return dest;
}

void get_triple(uint16_t (&dest)[3], FrameView frame, int i) {
  for (int k = 0; k < 3; ++k) dest[k] = frame_word(frame, i + k);
}

void put_bit(uint16_t v, FrameSpan frame, int i, int b) {
  if (!inside(frame.size(), i) || !is_bit(b)) return;
  frame[static_cast<size_t>(i - 1)] |= static_cast<uint16_t>((v & 1u) << b);
}

// Bits pushed past bit 15 are lost: shift 12 with width 8 keeps only the low 4 bits of v.
void put_bits(uint16_t v, FrameSpan frame, int i, int shift, int width) {
  if (!inside(frame.size(), i) || shift < 0 || shift >= 16) return;
  frame[static_cast<size_t>(i - 1)] |= static_cast<uint16_t>((v & width_mask(width)) << shift);
}

void put_word(uint16_t v, FrameSpan frame, int i) {
  if (inside(frame.size(), i)) frame[static_cast<size_t>(i - 1)] = v;
}

// Each half is checked on its own, so at the last word only the low half is written.
void put_long(uint32_t v, FrameSpan frame, int i) {
  put_word(static_cast<uint16_t>(v & 0xFFFFu), frame, i);
  put_word(static_cast<uint16_t>(v >> 16), frame, i + 1);
}
