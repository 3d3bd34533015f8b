/*
 * Turns received status, test and measurement frames into records, and command echoes into the
 * option bits that later commands will carry. Values needed for one page go into a record that the
 * caller supplies, while values that must last go into MessageRecords, StatusFlags, OptionBits or
 * NavRecords. Some messages fill both, and 1071, 1135 and the echoes have no record at all. The
 * decoders do not call one another, but they share the lasting variables, so the order in which
 * messages arrive decides what those hold.
 */
#include "binproto/status_decode.h"

#include "binproto/talvex_words.h"

namespace {

// Variable k receives bit bits[k] of the option word, so the order of the list must match the
// order of the variables. K is deduced from both arguments, so a bit list whose length differs
// from the array does not compile.
template <size_t K>
void get_option_bits(std::array<uint16_t, K>& vars, FrameView frame, const int (&bits)[K]) {
  for (size_t k = 0; k < K; ++k) get_bit(vars[k], frame, CommandEchoWords::kOptions, bits[k]);
}

}  // namespace

// Writes straight into the settings that the dead-reckoning dialog offers, so values set there are
// replaced as soon as a 1071 arrives. The order of dr_config is the word order of the message and
// must stay so.
void decode_message_1071(MessageRecords& records, FrameView frame) {
  for (int k = 0; k < 7; ++k)
    get_word(records.dr_config[static_cast<size_t>(k)], frame, Words1071::kConfig + k);
}

void decode_message_1100(FrameView frame, Record1100& rec) {
  using W = Words1100;
  get_word(rec.sequence, frame, W::kSequence);
  for (int k = 0; k < 6; ++k)
    get_word(rec.failure_bits[static_cast<size_t>(k)], frame, W::kFailureBits + k);
  get_word(rec.port1_failures, frame, W::kPort1Failures);
  get_word(rec.port2_failures, frame, W::kPort2Failures);
  get_word(rec.port1_received, frame, W::kPort1Received);
  get_word(rec.port2_received, frame, W::kPort2Received);
  get_word(rec.software_version, frame, W::kSoftwareVersion);
}

void decode_message_1102(FrameView frame, Record1102& rec) {
  using W = Words1102;
  get_word(rec.sequence, frame, W::kSequence);
  get_long(rec.time_low, frame, W::kTimeLow);
  get_long(rec.time_high, frame, W::kTimeHigh);
  get_triple(rec.clock_bias, frame, W::kClockBias);
  get_long(rec.clock_drift, frame, W::kClockDrift);
  get_word(rec.temperature_count, frame, W::kTemperatureCount);
  for (int c = 0; c < 12; ++c) {
    Record1102::Channel& ch = rec.channels[static_cast<size_t>(c)];
    // b is the first word of the channel's block, and the field offsets below are relative to it.
    // The fields differ in width, so inserting one means moving the offsets of those after it.
    const int b = W::channel(c);
    get_word(ch.csw1, frame, b + W::kCsw1);
    get_word(ch.csw2, frame, b + W::kCsw2);
    get_word(ch.satellite, frame, b + W::kSatellite);
    get_word(ch.power, frame, b + W::kPower);
    get_triple(ch.pseudo_range, frame, b + W::kPseudoRange);
    get_triple(ch.carrier_phase, frame, b + W::kCarrierPhase);
    get_long(ch.range_rate, frame, b + W::kRangeRate);
  }
}

void decode_message_1108(FrameView frame, Record1108& rec) {
  get_word(rec.sequence, frame, Words1108::kSequence);
  get_long(rec.utc_seconds, frame, Words1108::kUtcSeconds);
  get_word(rec.status_bits, frame, Words1108::kStatus);
}

void decode_message_1117(FrameView frame, Record1117& rec) {
  get_word(rec.sequence, frame, Words1117::kSequence);
  get_word(rec.percent, frame, Words1117::kPercent);
}

void decode_message_1130(FrameView frame, Record1130& rec) {
  using W = Words1130;
  get_word(rec.sequence, frame, W::kSequence);
  for (int p = 0; p < 2; ++p) {
    Record1130::Port& port = rec.ports[p];
    // Both ports use the same field offsets from their own base word, so ports[0] and ports[1] are
    // decoded alike.
    const int w = W::port(p);
    get_word(port.data_bits_code, frame, w + W::kDataBitsCode);
    get_word(port.stop_bits_code, frame, w + W::kStopBitsCode);
    get_word(port.parity_index, frame, w + W::kParityIndex);
    get_word(port.rate_index, frame, w + W::kRateIndex);
    // The custom setting takes two consecutive words, kept as separate array elements and not
    // joined into one 32-bit value.
    get_word(port.custom[0], frame, w + W::kCustom);
    get_word(port.custom[1], frame, w + W::kCustom + 1);
  }
}

// Both values share one word, the identifier in the low byte and the satellite in the high byte:
// 0x0542 gives identifier 0x42 and satellite 5. They go to the lasting flags, where the page finds
// them without a record.
void decode_message_1135(StatusFlags& flags, FrameView frame) {
  get_byte(flags.data_identifier, frame, Words1135::kIdentifier, 0);
  get_byte(flags.satellite, frame, Words1135::kIdentifier, 1);
}

void decode_message_1136(StatusFlags& flags, FrameView frame, Record1136& rec) {
  using W = Words1136;
  get_word(rec.sequence, frame, W::kSequence);
  // kStatusBits and kStatus are different fields: the first is a single word whose bit 0 also sets
  // storage_absent below, the second a 32-bit value.
  get_word(rec.status_bits, frame, W::kStatusBits);
  get_long(rec.almanac_failures, frame, W::kAlmanacFailures);
  get_long(rec.failures, frame, W::kFailures);
  get_long(rec.almanac_status, frame, W::kAlmanacStatus);
  get_long(rec.status, frame, W::kStatus);
  get_bit(flags.storage_absent, frame, W::kStatusBits, 0);
}

void decode_message_1170(StatusFlags& flags, FrameView frame, Record1170& rec) {
  using W = Words1170;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.heading_rate, frame, W::kHeadingRate);
  get_word(rec.steering, frame, W::kSteering);
  // The record does not receive the status word, so these two flags are all that is kept of it.
  get_bit(flags.dr_r, frame, W::kStatus, 0);
  get_bit(flags.dr_t, frame, W::kStatus, 1);
}

void decode_message_1171(StatusFlags& flags, FrameView frame, Record1171& rec) {
  using W = Words1171;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.speed, frame, W::kSpeed);
  get_word(rec.travel, frame, W::kTravel);
  get_bit(flags.dr_b, frame, W::kStatus, 0);
}

void decode_message_1190(FrameView frame, Record1190& rec) {
  using W = Words1190;
  get_word(rec.sequence, frame, W::kSequence);
  get_word(rec.class_index, frame, W::kClassIndex);
  get_word(rec.error_number, frame, W::kErrorNumber);
  get_word(rec.cenv, frame, W::kCenv);
  get_word(rec.pc, frame, W::kPc);
}

// Makes the next command of the same number carry the option bits just echoed, since the encoder
// reads these variables. Data words of the echo are not copied into the command records, so those
// keep what was last put there.
void decode_command_echo(OptionBits& o, NavRecords& nav, FrameView frame, uint16_t number) {
  switch (number) {
    case 1200: get_option_bits(o.m1200, frame, {0, 1, 2, 3, 4, 5, 6, 7}); break;
    case 1208: get_option_bits(o.m1208, frame, {0, 1}); break;
    case 1214: get_option_bits(o.m1214, frame, {0, 1}); break;
    case 1216: get_bit(o.m1216, frame, CommandEchoWords::kOptions, 0); break;
    // The validity flags live in NavRecords because message 1012 reports them too, so this case
    // writes there and not to OptionBits.
    case 1217:
      get_bit(nav.validity_a, frame, CommandEchoWords::kOptions, 0);
      get_bit(nav.validity_d, frame, CommandEchoWords::kOptions, 1);
      break;
    case 1219: get_option_bits(o.m1219, frame, {0, 1, 2, 3, 4, 5}); break;
    // The bits are not contiguous: the fourth variable is bit 15. An option word of 0x8001 gives
    // 1, 0, 0, 1. The list must agree with k1303OptionBits, or an echo would change the meaning of
    // the next restart command.
    case 1303: get_option_bits(o.m1303, frame, {0, 1, 2, 15}); break;
    case 1330: get_option_bits(o.m1330, frame, {0, 1}); break;
    default: break;  // 1210-1213, 1220, 1300, 1310, 1331: nothing outlives the call
  }
}
