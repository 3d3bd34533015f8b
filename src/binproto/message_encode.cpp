/*
 * Turns the records and option variables kept in Vestor into the words of a command frame. A
 * sorted table maps each message number to its data word count and its encoder; encode_message
 * looks the number up, writes the header, clears the data words and runs the encoder. Encoders see
 * Vestor as const, so they change nothing but the frame. Header-only and log requests bypass the
 * table and take their fields from the request. Checksums are left to the sender.
 */
#include "binproto/message_encode.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "binproto/frame_checksum.h"
#include "binproto/talvex_words.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "vestor.h"

namespace {

using Encoder = void (*)(const Vestor& v, FrameSpan frame);

// Record words to frame words 6, 7, ...
template <int N>
void copy_words(const WordRecord<N>& rec, FrameSpan frame) {
  // Frame words are numbered from 1 and the header takes five, so record element 0 goes to word 6
  // and element 13 of a 14-word record to word 19.
  for (int i = 0; i < N; ++i) put_word(rec.words[static_cast<size_t>(i)], frame, 6 + i);
}

// OR the option variables into word 7, variable k at bit bits[k].
template <size_t K>
void or_options(const std::array<uint16_t, K>& vars, FrameSpan frame, const int (&bits)[K]) {
  // Call this after copy_words: the copy also fills word 7 when the record has two or more words,
  // and would overwrite option bits set earlier.
  for (size_t k = 0; k < K; ++k) put_bit(vars[k], frame, CommandWords::kOptions, bits[k]);
}

void encode_1200(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1200, f);
  // Variable 0 has no bit in the command: only variables 1-7 are sent.
  for (int k = 1; k < 8; ++k)
    put_bit(v.bin.options.m1200[static_cast<size_t>(k)], f, CommandWords::kOptions, k);
}
void encode_1210(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1210, f); }
void encode_1211(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1211, f); }
void encode_1212(const Vestor& v, FrameSpan f) { put_long(v.bin.records.m1212.value, f, 6); }
void encode_1213(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1213, f); }
void encode_1214(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1214, f);
  or_options(v.bin.options.m1214, f, {0, 1});
}
void encode_1216(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1216, f);
  put_bit(v.bin.options.m1216, f, CommandWords::kOptions, 0);
}
// Unlike its neighbours, this command takes its two option bits from the navigation state, not
// from the option variables.
void encode_1217(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1217, f);
  put_bit(v.nav.validity_a, f, CommandWords::kOptions, 0);
  put_bit(v.nav.validity_d, f, CommandWords::kOptions, 1);
}
void encode_1219(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1219, f);
  or_options(v.bin.options.m1219, f, {0, 1, 2, 3, 4, 5});
}
void encode_1220(const Vestor& v, FrameSpan f) { put_long(v.bin.records.m1220.value, f, 6); }
void encode_1221(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1221, f);
  or_options(v.bin.options.m1221, f, {0, 1, 2, 3});
}
void encode_1240(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1240, f); }
void encode_1270(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1270, f); }
void encode_1300(const Vestor& v, FrameSpan f) { put_long(v.bin.records.m1300.value, f, 6); }
// With two data words the frame's data ends at word 7, so the option bits share that word with the
// value and are set after it. Variables 0-2 go to bits 0-2, variable 3 to bit 15.
void encode_1303(const Vestor& v, FrameSpan f) {
  put_long(v.bin.records.m1303.value, f, 6);
  or_options(v.bin.options.m1303, f, {0, 1, 2, 15});
}
// The single data word comes from the serial state; this command has no record.
void encode_1304(const Vestor& v, FrameSpan f) {
  put_word(v.serial.factory_test_confirmation, f, Words1304::kConfirmation);
}
void encode_1310(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1310, f); }
void encode_1317(const Vestor& v, FrameSpan f) { put_long(v.bin.records.m1317.value, f, 6); }
void encode_1330(const Vestor& v, FrameSpan f) {
  copy_words(v.bin.records.m1330, f);
  or_options(v.bin.options.m1330, f, {0, 1});
}
void encode_1331(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1331, f); }
void encode_1360(const Vestor& v, FrameSpan f) {
  const Record1360& rec = v.bin.records.m1360;
  copy_words(rec, f);
  // Each table entry packs two 8-bit values into one word, the first in bits 0-7, the second in
  // bits 8-15. Entry 0 goes to word 12; the 262 data words end at word 267, which leaves room for
  // 256 entries.
  for (size_t t = 0; t < rec.table.size(); ++t) {
    int word = 12 + static_cast<int>(t);
    put_bits(rec.table[t][0], f, word, 0, 8);
    put_bits(rec.table[t][1], f, word, 8, 8);
  }
}
void encode_1380(const Vestor& v, FrameSpan f) { copy_words(v.bin.records.m1380, f); }

// data_words excludes the header and the data checksum. It goes into word 3 of the frame and sets
// how many words are cleared, so it must cover every word the encoder writes.
struct EncoderRow {
  uint16_t number;
  int data_words;
  Encoder encode;
};

// Sorted by message number.
constexpr EncoderRow kEncoders[] = {
    {1200, 21, encode_1200},  {1210, 14, encode_1210}, {1211, 2, encode_1211},
    {1212, 2, encode_1212},   {1213, 4, encode_1213},  {1214, 3, encode_1214},
    {1216, 3, encode_1216},   {1217, 7, encode_1217},  {1219, 6, encode_1219},
    {1220, 2, encode_1220},   {1221, 9, encode_1221},  {1240, 417, encode_1240},
    {1270, 9, encode_1270},   {1300, 2, encode_1300},  {1303, 2, encode_1303},
    {1304, 1, encode_1304},   {1310, 14, encode_1310}, {1317, 2, encode_1317},
    {1330, 14, encode_1330},  {1331, 3, encode_1331},  {1360, 262, encode_1360},
    {1380, 1, encode_1380},
};

// find_encoder does a binary search, which would miss rows if the table were out of order; a
// misplaced row stops the build.
static_assert(std::is_sorted(std::begin(kEncoders), std::end(kEncoders),
                             [](const EncoderRow& a, const EncoderRow& b) {
                               return a.number < b.number;
                             }));
// Every frame fits the outgoing frame buffer with its data checksum.
static_assert(std::all_of(std::begin(kEncoders), std::end(kEncoders), [](const EncoderRow& r) {
  // The longest row, 1240, needs 417 + 6 = 423 of the 529 words.
  return r.data_words > 0 && r.data_words + 6 <= kOutFrameWords;
}));

// The search stops at the first row not below the number, so the equality test is needed: 1215
// lands on 1216 and gives null, and a number above 1380 reaches the end.
const EncoderRow* find_encoder(uint16_t number) {
  auto it = std::lower_bound(std::begin(kEncoders), std::end(kEncoders), number,
                             [](const EncoderRow& r, uint16_t n) { return r.number < n; });
  return (it != std::end(kEncoders) && it->number == number) ? &*it : nullptr;
}

// Word 5, the header checksum, is left alone; send_binary_message fills it in the outgoing buffer.
void write_header(FrameSpan frame, uint16_t number, uint16_t count, uint16_t flags) {
  put_word(kFrameSync, frame, 1);
  put_word(number, frame, 2);
  put_word(count, frame, 3);
  put_word(flags, frame, 4);
}

}  // namespace

void show_unsupported_message(Vestor& v, uint16_t number) {
  char text[48];
  std::snprintf(text, sizeof text, " UNSUPPORTED BINARY MESSAGE %04d", number);
  show_prompt_message(v, text);
}

// Table counts are above zero, so -1 cannot be mistaken for a real length.
int encoded_data_words(uint16_t number) {
  const EncoderRow* row = find_encoder(number);
  return row == nullptr ? -1 : row->data_words;
}

// The frame must have room for header, data and data checksum, 27 words for 1200. A frame that is
// too short is refused with the same prompt as an unknown number, before any word is written.
int encode_message(Vestor& v, FrameSpan frame, uint16_t number) {
  const EncoderRow* row = find_encoder(number);
  if (row == nullptr || frame.size() < static_cast<size_t>(row->data_words + 6)) {
    show_unsupported_message(v, number);
    return 0;
  }
  write_header(frame, number, static_cast<uint16_t>(row->data_words), kCommandFlags);
  // The option setters only OR bits in, so the data words start from zero.
  std::fill_n(frame.begin() + 5, row->data_words, uint16_t{0});
  row->encode(v, frame);
  if (number == 1270) {
    // The dead-reckoning dialog offers what was sent last as its next current values.
    const auto& w = v.bin.records.m1270.words;
    const auto first = static_cast<std::ptrdiff_t>(record_word(Words1270::kSettings));
    // Runs once the frame is encoded, before the caller sends it, and reads the record rather than
    // the frame.
    std::copy_n(w.begin() + first, 3, v.bin.records.dr_config.begin());
  }
  return 1;
}

// Words from 5 on keep what the caller had there, so callers start from a zeroed frame.
void build_header_frame(FrameSpan frame, const HeaderRequest& request) {
  write_header(frame, request.number, 0, request.flags);
}

// A count of 3 puts nine words on the wire, 18 bytes: five of header, three of data and the
// checksum. The frame size is not checked here, so the caller must supply enough room.
void build_log_request(FrameSpan frame, const LogRequest& request) {
  write_header(frame, request.number, 3, request.flags);
  put_word(request.trigger, frame, LogRequestWords::kTrigger);
  put_word(request.offset, frame, LogRequestWords::kOffset);
  put_word(request.interval, frame, LogRequestWords::kInterval);
}
