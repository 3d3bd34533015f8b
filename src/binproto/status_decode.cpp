/*
 * Copies the fields of status, test and measurement messages out of a received frame by fixed word
 * numbers. Words count from 1, so word 2 is the message number, and a long at word 9 takes words 9
 * and 10. Message fields go either to a record that lives for one call or to variables that
 * outlive it. Command echoes take a separate path, chosen by message number, that keeps nothing
 * but option bits from word 7.
 */
#include "binproto/status_decode.h"

namespace {

// Bit bits[k] of word 7 goes to vars[k], so the list must follow the order of the variables. K is
// deduced from both arguments, so a list of another length does not compile.
template <size_t K>
void get_option_bits(std::array<uint16_t, K>& vars, FrameView frame, const int (&bits)[K]) {
  for (size_t k = 0; k < K; ++k) get_bit(vars[k], frame, 7, bits[k]);
}

}  // namespace

void decode_message_1071(MessageRecords& records, FrameView frame) {
  // Words 9 to 15 replace the kept configuration with each message; no record is filled.
  for (int k = 0; k < 7; ++k) get_word(records.dr_config[static_cast<size_t>(k)], frame, 9 + k);
}

void decode_message_1100(FrameView frame, Record1100& rec) {
  get_word(rec.sequence, frame, 8);
  for (int k = 0; k < 6; ++k) get_word(rec.failure_bits[static_cast<size_t>(k)], frame, 9 + k);
  get_word(rec.port1_failures, frame, 15);
  get_word(rec.port2_failures, frame, 16);
  get_word(rec.port1_received, frame, 17);
  get_word(rec.port2_received, frame, 18);
  get_word(rec.software_version, frame, 19);
}

void decode_message_1102(FrameView frame, Record1102& rec) {
  get_word(rec.sequence, frame, 8);
  get_long(rec.time_low, frame, 9);
  get_long(rec.time_high, frame, 11);
  get_triple(rec.clock_bias, frame, 18);
  get_long(rec.clock_drift, frame, 21);
  get_word(rec.temperature_count, frame, 23);
  for (int c = 0; c < 12; ++c) {
    Record1102::Channel& ch = rec.channels[static_cast<size_t>(c)];
    // Blocks lie 19 words apart, but only the first 12 words of each are read. The last channel
    // starts at 26 + 19 * 11 = 235 and its range rate ends at word 246, within the 252 words the
    // dispatcher passes.
    const int b = 26 + 19 * c;
    get_word(ch.csw1, frame, b);
    get_word(ch.csw2, frame, b + 1);
    get_word(ch.satellite, frame, b + 2);
    get_word(ch.power, frame, b + 3);
    get_triple(ch.pseudo_range, frame, b + 4);
    get_triple(ch.carrier_phase, frame, b + 7);
    get_long(ch.range_rate, frame, b + 10);
  }
}

void decode_message_1108(FrameView frame, Record1108& rec) {
  get_word(rec.sequence, frame, 8);
  get_long(rec.utc_seconds, frame, 14);
  get_word(rec.status_bits, frame, 19);
}

void decode_message_1117(FrameView frame, Record1117& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.percent, frame, 9);
}

void decode_message_1130(FrameView frame, Record1130& rec) {
  get_word(rec.sequence, frame, 8);
  for (int p = 0; p < 2; ++p) {
    Record1130::Port& port = rec.ports[p];
    // The first port takes words 9 to 14, the second words 15 to 20.
    const int w = 9 + 6 * p;
    get_word(port.data_bits_code, frame, w);
    get_word(port.stop_bits_code, frame, w + 1);
    get_word(port.parity_index, frame, w + 2);
    get_word(port.rate_index, frame, w + 3);
    get_word(port.custom[0], frame, w + 4);
    get_word(port.custom[1], frame, w + 5);
  }
}

void decode_message_1135(StatusFlags& flags, FrameView frame) {
  get_byte(flags.data_identifier, frame, 9, 0);
  get_byte(flags.satellite, frame, 9, 1);
}

void decode_message_1136(StatusFlags& flags, FrameView frame, Record1136& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.status_bits, frame, 9);
  get_long(rec.almanac_failures, frame, 10);
  get_long(rec.failures, frame, 12);
  get_long(rec.almanac_status, frame, 14);
  get_long(rec.status, frame, 16);
  // The same bit is also in rec.status_bits, but only this copy remains once the record is
  // dropped.
  get_bit(flags.storage_absent, frame, 9, 0);
}

void decode_message_1170(StatusFlags& flags, FrameView frame, Record1170& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.heading_rate, frame, 10);
  get_word(rec.steering, frame, 11);
  get_bit(flags.dr_r, frame, 9, 0);
  get_bit(flags.dr_t, frame, 9, 1);
}

void decode_message_1171(StatusFlags& flags, FrameView frame, Record1171& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.speed, frame, 9);
  get_word(rec.travel, frame, 10);
  get_bit(flags.dr_b, frame, 11, 0);
}

void decode_message_1190(FrameView frame, Record1190& rec) {
  get_word(rec.sequence, frame, 8);
  get_word(rec.class_index, frame, 9);
  get_word(rec.error_number, frame, 10);
  get_word(rec.cenv, frame, 11);
  get_word(rec.pc, frame, 12);
}

void decode_command_echo(OptionBits& o, NavRecords& nav, FrameView frame, uint16_t number) {
  switch (number) {
    case 1200: get_option_bits(o.m1200, frame, {0, 1, 2, 3, 4, 5, 6, 7}); break;
    case 1208: get_option_bits(o.m1208, frame, {0, 1}); break;
    case 1214: get_option_bits(o.m1214, frame, {0, 1}); break;
    case 1216: get_bit(o.m1216, frame, 7, 0); break;
    case 1217:
      get_bit(nav.validity_a, frame, 7, 0);
      get_bit(nav.validity_d, frame, 7, 1);
      break;
    case 1219: get_option_bits(o.m1219, frame, {0, 1, 2, 3, 4, 5}); break;
    // The fourth variable, the reset dialog's forced cold start, comes from bit 15, not bit 3:
    // with only bits 0 and 15 set, m1303 becomes {1, 0, 0, 1}.
    case 1303: get_option_bits(o.m1303, frame, {0, 1, 2, 15}); break;
    case 1330: get_option_bits(o.m1330, frame, {0, 1}); break;
    default: break;  // 1210-1213, 1220, 1300, 1310, 1331: nothing outlives the call
  }
}
