// One key as the PC keyboard service reports it: the key word (scan code in the high byte,
// character in the low byte) and the shift flags at the time of the read.
#pragma once

#include <cstdint>

constexpr uint16_t kShiftRight = 0x01;
constexpr uint16_t kShiftLeft = 0x02;
constexpr uint16_t kShiftCtrl = 0x04;
constexpr uint16_t kShiftAlt = 0x08;

struct KeyEvent {
  uint16_t key_word = 0;
  uint16_t scan_code = 0;
  uint16_t character = 0;
  uint16_t shift_flags = 0;
};

inline KeyEvent make_key_event(uint8_t scan, uint8_t character, uint16_t shift_flags = 0) {
  KeyEvent k;
  k.scan_code = scan;
  k.character = character;
  k.key_word = static_cast<uint16_t>((scan << 8) | character);
  k.shift_flags = shift_flags;
  return k;
}
