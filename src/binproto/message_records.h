// The records of the TALVEX commands the program sends, and the option-bit variables their
// encoders OR into frame word 7.
//
// A record holds a message's data words in frame order: its first word becomes frame word 6.
// Dialogs clear a record, fill it and hand its number to the send sequence
// (binproto/command_send.h); the records keep their values between sends, so a field a dialog
// does not set goes out as it was last left.
//
// Each option-bit variable is a 16-bit word holding 0 or 1. The encoder ORs it into word 7
// after the record words are copied; the decoder of the receiver's echo of the same number
// (binproto/echo_decode.cpp) overwrites it, so a received or played-back command changes the
// bits the next command of that number carries.
#pragma once

#include <array>
#include <cstdint>

template <int N>
struct WordRecord {
  static constexpr int kWords = N;
  std::array<uint16_t, N> words{};
};

// Messages whose two data words are one 32-bit value, low word first.
struct LongRecord {
  uint32_t value = 0;
};

// 1360: the frequency-standard table load. Its 256 table entry pairs are ORed into the low and
// high bytes of words 12-267 over the record words.
struct Record1360 : WordRecord<262> {
  std::array<std::array<uint8_t, 2>, 256> table{};
};

struct MessageRecords {
  WordRecord<21> m1200;   // time and position initialisation
  WordRecord<14> m1210;   // user datum definition
  WordRecord<2> m1211;    // datum selection
  LongRecord m1212;       // elevation mask
  WordRecord<4> m1213;    // satellite selection
  WordRecord<3> m1214;    // DGPS control
  WordRecord<3> m1216;    // cold start control
  WordRecord<7> m1217;    // navigation validity
  WordRecord<6> m1219;    // altitude input
  LongRecord m1220;       // platform type
  WordRecord<9> m1221;    // navigation configuration
  WordRecord<417> m1240;  // almanac, words 8-424 of a received 1040
  WordRecord<9> m1270;    // dead-reckoning initialisation
  LongRecord m1300;       // built-in test
  LongRecord m1303;       // restart
  WordRecord<14> m1310;   // frequency-standard parameters
  LongRecord m1317;       // power management
  WordRecord<14> m1330;   // serial port settings
  WordRecord<3> m1331;    // protocol switch
  Record1360 m1360;       // frequency-standard table
  WordRecord<1> m1380;

  // The seven dead-reckoning settings: speed standard deviation, speed time-tag resolution
  // and speed latency (0.01 units), the reserved-word flags (bits 0 and 1), the heading-rate
  // scale factor (0.00001 units) and bias (0.01 units), the wheel tick rate. The
  // dead-reckoning dialog offers and keeps them; the last 1071 (words 9-15) replaces them; the
  // second is also the scale of the DRT field of the 1171 page. Sending 1270 writes record
  // words 2-4 back into the first three.
  std::array<uint16_t, 7> dr_config{100, 10, 0, 3, 563, 22142, 2485};
};

// Option bits, one variable per bit of word 7. The two solution-validity flags of 1217 are the
// navigation records' (validity_a, validity_d), which message 1012 also writes.
struct OptionBits {
  std::array<uint16_t, 8> m1200{};  // bits 0-7; bit 0 is never sent
  std::array<uint16_t, 2> m1208{};
  std::array<uint16_t, 2> m1214{};  // 3D DGPS disable, database reset
  uint16_t m1216 = 0;
  std::array<uint16_t, 6> m1219{};
  std::array<uint16_t, 4> m1221{};
  std::array<uint16_t, 4> m1303{};  // invalidate RAM, EEPROM, RTC (bits 0-2), cold start (15)
  std::array<uint16_t, 2> m1330{};
};

// Bit positions of the four 1303 option variables in word 7.
constexpr std::array<int, 4> k1303OptionBits{0, 1, 2, 15};
