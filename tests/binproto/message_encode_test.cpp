// The TALVEX command encoders and the send sequence: each command goes out byte for byte from
// its record and option bits, with its counter and link status.
#include "binproto/message_encode.h"

#include <gtest/gtest.h>

#include <functional>

#include "binproto/command_send.h"
#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "serial/uart.h"

namespace {

// Discards whatever was sent up to the opening of the port, so each test reads only its own
// frames. Tests fill the records and options directly, since the encoders take both from the
// program state.
struct EncodeRig : Rig {
  EncodeRig() {
    start();
    open_gps_port(v);
    take_sent_gps();
  }
  MessageRecords& rec() { return v.bin.records; }
  OptionBits& opt() { return v.bin.options; }
  uint32_t count(int number) { return *talvex_counter(v.display, number); }
};

// Words 1, 2, 3 ... as the record's contents, so a word out of place shows.
template <int N>
void number_words(WordRecord<N>& r, uint16_t first) {
  for (int i = 0; i < N; ++i) r.words[static_cast<size_t>(i)] = static_cast<uint16_t>(first + i);
}

// The expected side of number_words: a record sent word for word equals the run with the same
// first value, while a shifted or repeated word does not.
std::vector<uint16_t> counting(int n, uint16_t first) {
  std::vector<uint16_t> w;
  for (int i = 0; i < n; ++i) w.push_back(static_cast<uint16_t>(first + i));
  return w;
}

}  // namespace

// Each row goes through the whole send and not just the encoder, so the return value, frame,
// counter and link status are checked together.
TEST(EncodeMessage, EveryCommandGoesOutAsItsLayoutSays) {
  struct Case {
    uint16_t number;
    std::function<void(EncodeRig&)> fill;
    std::vector<uint16_t> data;  // the data words expected, word 6 first
  };
  const std::vector<Case> cases = {
      {1200,
       [](EncodeRig& r) {
         number_words(r.rec().m1200, 0x100);
         r.rec().m1200.words[1] = 0;
         // Element k sets bit k of word 7, so elements 1, 3 and 7 give 0x02 + 0x08 + 0x80 = 0x8A.
         // Element 0 is set to show that it is left out.
         r.opt().m1200 = {1, 1, 0, 1, 0, 0, 0, 1};  // variable 0 is never sent
       },
       [] {
         auto w = counting(21, 0x100);
         w[1] = 0x008A;
         return w;
       }()},
      {1210, [](EncodeRig& r) { number_words(r.rec().m1210, 0x200); }, counting(14, 0x200)},
      {1211, [](EncodeRig& r) { number_words(r.rec().m1211, 0x300); }, {0x300, 0x301}},
      {1212, [](EncodeRig& r) { r.rec().m1212.value = 0x00010002; }, {0x0002, 0x0001}},
      {1213, [](EncodeRig& r) { number_words(r.rec().m1213, 0x400); }, counting(4, 0x400)},
      {1214,
       [](EncodeRig& r) {
         r.rec().m1214.words = {0, 0x0100, 90};
         // The two options land in bits 0 and 1 on top of the record's 0x0100, giving 0x0103.
         r.opt().m1214 = {1, 1};
       },
       {0, 0x0103, 90}},
      {1216,
       [](EncodeRig& r) {
         r.rec().m1216.words = {0, 0x0010, 120};
         r.opt().m1216 = 1;
       },
       {0, 0x0011, 120}},
      {1217,
       [](EncodeRig& r) {
         r.rec().m1217.words = {0, 0, 4, 1000, 0, 2500, 0};
         // These flags come from the navigation records and not from the options; validity_d alone
         // gives bit 1, hence 0x0002.
         r.v.nav.validity_a = 0;
         r.v.nav.validity_d = 1;
       },
       {0, 0x0002, 4, 1000, 0, 2500, 0}},
      {1219,
       [](EncodeRig& r) {
         r.rec().m1219.words = {0, 0, 0x1234, 0, 50, 0};
         r.opt().m1219 = {1, 0, 1, 0, 0, 1};
       },
       {0, 0x0025, 0x1234, 0, 50, 0}},
      {1220, [](EncodeRig& r) { r.rec().m1220.value = 5; }, {5, 0}},
      {1221,
       [](EncodeRig& r) { r.opt().m1221 = {1, 0, 0, 1}; },
       {0, 0x0009, 0, 0, 0, 0, 0, 0, 0}},
      {1240, [](EncodeRig& r) { number_words(r.rec().m1240, 0x1000); }, counting(417, 0x1000)},
      {1270, [](EncodeRig& r) { number_words(r.rec().m1270, 0x700); }, counting(9, 0x700)},
      {1300, [](EncodeRig& r) { r.rec().m1300.value = 0xABCD0001; }, {0x0001, 0xABCD}},
      {1303,
       [](EncodeRig& r) {
         r.rec().m1303.value = 0;
         // The first three options take bits 0 to 2 but the fourth takes bit 15, hence 0x8007 and
         // not 0x000F.
         r.opt().m1303 = {1, 1, 1, 1};
       },
       {0x0000, 0x8007}},
      {1304, [](EncodeRig&) {}, {kDefaultFactoryTestConfirmation}},
      {1310, [](EncodeRig& r) { number_words(r.rec().m1310, 0x800); }, counting(14, 0x800)},
      {1317, [](EncodeRig& r) { r.rec().m1317.value = 3; }, {3, 0}},
      {1330,
       [](EncodeRig& r) {
         number_words(r.rec().m1330, 0x900);
         r.opt().m1330 = {0, 1};
       },
       [] {
         auto w = counting(14, 0x900);
         w[1] |= 0x0002;
         return w;
       }()},
      {1331, [](EncodeRig& r) { r.rec().m1331.words = {0, 0, 1}; }, {0, 0, 1}},
      {1360,
       [](EncodeRig& r) {
         number_words(r.rec().m1360, 0x0000);
         for (size_t t = 0; t < 256; ++t)
           r.rec().m1360.table[t] = {static_cast<uint8_t>(t), static_cast<uint8_t>(0x80 | t)};
       },
       [] {
         auto w = counting(262, 0x0000);
         // Each table pair is ORed into the word the record already holds there, first member in
         // the low byte: for t = 1, w[7] becomes 0x0007 | 0x0001 | 0x8100 = 0x8107.
         for (int t = 0; t < 256; ++t)
           w[static_cast<size_t>(6 + t)] |= static_cast<uint16_t>(t | ((0x80 | t) << 8));
         return w;
       }()},
      {1380, [](EncodeRig& r) { r.rec().m1380.words = {1}; }, {1}},
  };
  for (const Case& c : cases) {
    // A fresh rig per row keeps the counter at exactly 1 and stops options from carrying over.
    EncodeRig rig;
    c.fill(rig);
    EXPECT_EQ(send_talvex_command(rig.v, c.number), 1);
    EXPECT_EQ(frame_words(rig.take_sent_gps()),
              frame_words(encode_binary_frame(c.number, 0x0700, c.data)))
        << c.number;
    EXPECT_EQ(rig.count(c.number), 1u) << c.number;
    EXPECT_EQ(rig.text(20, 70, 9), std::to_string(c.number) + " SENT");
  }
}

TEST(EncodeMessage, OptionBitsAddToWhatTheRecordHoldsInWord7) {
  EncodeRig rig;
  rig.rec().m1303.value = 0x00010000;  // word 7 bit 0 already set in the record
  rig.opt().m1303 = {0, 0, 0, 1};
  send_talvex_command(rig.v, 1303);
  auto words = frame_words(rig.take_sent_gps());
  // Five header words, two data words and the data checksum; words[6] is word 7 counted from 1.
  ASSERT_EQ(words.size(), 8u);
  EXPECT_EQ(words[6], 0x8001);
}

TEST(EncodeMessage, UnsupportedNumberIsRefusedAndLeavesTheFrameAlone) {
  EncodeRig rig;
  // A buffer of the test's own with a fill pattern, so that a word written before the refusal
  // would show.
  std::array<uint16_t, 40> frame;
  frame.fill(0x5555);
  EXPECT_EQ(encode_message(rig.v, frame, 1999), 0);
  EXPECT_EQ(rig.text(43, 1, 32), " UNSUPPORTED BINARY MESSAGE 1999");
  for (uint16_t w : frame) EXPECT_EQ(w, 0x5555);
  EXPECT_EQ(send_talvex_command(rig.v, 1999), 0);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}

TEST(EncodeMessage, HeaderAndLogRequests) {
  EncodeRig rig;
  send_talvex_query(rig.v, 1108);
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(1108, 0x0F00, {}));
  EXPECT_EQ(rig.text(20, 70, 9), "1108 QERY");

  // Without bit 0x2000 the request goes out as a bare header and its last three fields are not
  // sent.
  send_talvex_log_request(rig.v, {1007, 0x4700, 0, 0, 0});
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(1007, 0x4700, {}));
  EXPECT_EQ(rig.text(20, 70, 9), "1007 CONN");

  // Word 6 trigger, word 7 offset, word 8 interval.
  send_talvex_log_request(rig.v, {1000, 0x6700, 0, 5, 2});
  // The request holds the interval 5 before the offset 2, while the frame carries the offset
  // first.
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(1000, 0x6700, std::vector<uint16_t>{0, 2, 5}));
  EXPECT_EQ(rig.text(20, 70, 9), "1000 LOGC");

  const auto& labels = kTalvexCounterRows;
  // Counters and labels share an index. The connect request and the log request both count as LOG,
  // hence 2 against one query.
  for (size_t i = 0; i < labels.size(); ++i) {
    std::string label = labels[i].label;
    if (label == "QUERY") {
      EXPECT_EQ(rig.v.display.talvex[i], 1u);
    }
    if (label == "LOG  ") {
      EXPECT_EQ(rig.v.display.talvex[i], 2u);
    }
  }
}
