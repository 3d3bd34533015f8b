// The KORVANE dispatcher: acknowledgements, the built-in-test wait, the pseudo-range header,
// the almanac store and the position-hold initialisation sent from acquisition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counters/counter_lists.h"
#include "korvane/korvane_frames.h"
#include "korvane/korvane_pages.h"
#include "serial/uart.h"

namespace {

class KorvaneDispatch : public ::testing::Test {
 protected:
  // The port is opened directly and the program's loop is not run, so the tests feed frames in
  // with deliver.
  void SetUp() override {
    ASSERT_EQ(rig.start({"-C1KB"}), 0);
    open_gps_port(rig.v);
  }
  // The same counters serve both directions: 103 counts a message received, 206 and 201 count
  // frames sent.
  uint32_t count(int number) { return *korvane_counter(rig.v.display, number); }
  Rig rig;
};

// The frames have a header only, so the flags word decides the text: 0x0800 gives ACK and 0x0400
// gives NOACK. The third frame sets both and does not raise the NOACK counter, which stays at 1.
// Acknowledgements leave the counters of the messages they name at 0.
TEST_F(KorvaneDispatch, AcknowledgementsGoToTheLinkStatusField) {
  deliver_flags(rig, 209, 0x0800);
  EXPECT_EQ(rig.text(20, 70, 9), " 209 ACK ");
  deliver_flags(rig, 211, 0x0400);
  EXPECT_EQ(rig.text(20, 70, 10), " 211 NOACK");
  deliver_flags(rig, 211, 0x0C00);  // bit 11 wins
  EXPECT_EQ(rig.text(20, 70, 9), " 211 ACK ");
  EXPECT_EQ(rig.v.display.korvane[28], 1u);  // NOACK
  EXPECT_EQ(count(209), 0u);
  EXPECT_EQ(count(211), 0u);
}

TEST_F(KorvaneDispatch, RejectedAlmanacRecordIsSentAgainAsItStands) {
  // Every word differs, with i in its low byte and 1 in its high byte. These are not the words of
  // a valid frame, so the last one coming back as 0x012A shows that no check word is worked out
  // again on resending.
  for (int i = 0; i < 43; ++i) rig.v.bin.out_frame[static_cast<size_t>(i)] = static_cast<uint16_t>(0x0100 + i);
  rig.take_sent_gps();
  deliver_flags(rig, 205, 0x0400);
  EXPECT_TRUE(rig.take_sent_gps().empty()) << "no almanac upload in progress";
  // This flag alone separates the two deliveries: the same NOACK sends nothing before it is set
  // and all 43 words, 86 bytes, after.
  rig.v.files.almanac_open = true;
  deliver_flags(rig, 205, 0x0400);
  std::vector<uint8_t> sent = rig.take_sent_gps();
  ASSERT_EQ(sent.size(), 86u);
  EXPECT_EQ(sent[0], 0x00);
  EXPECT_EQ(sent[1], 0x01);
  EXPECT_EQ(sent[84], 42);
  EXPECT_EQ(sent[85], 0x01);
}

TEST_F(KorvaneDispatch, BuiltInTestPageWaitsForItsResults) {
  deliver_flags(rig, 202, 0x0800);
  EXPECT_EQ(rig.text(1, 33, 14), "B.I.T. RESULTS");
  EXPECT_EQ(rig.text(20, 70, 9), "         ");  // the acknowledgement went with the clear
  EXPECT_EQ(rig.row(15), "INTERRUPT CONTROL: ****   LOW POWER TIME SOURCE: ****   OPTIONS "
                         "REGISTER: ****  ");
  // While the wait lasts, other messages are dropped whole: 103 is not counted, and 150 does not
  // put its unsupported-message text on the prompt line.
  deliver(rig, navigation_frame(0));
  deliver(rig, TestFrame(150, 1));
  EXPECT_EQ(count(103), 0u);
  EXPECT_EQ(rig.text(43, 1, 11), "           ");

  // The key goes in before message 101, whose results end in a prompt for a key. When deliver
  // returns, the wait is over and the main page is back, so the next 103 counts again.
  rig.press_in_prompt("Enter");
  deliver(rig, TestFrame(101, 20));
  EXPECT_FALSE(rig.v.korvane.bit_wait);
  EXPECT_EQ(count(101), 1u);
  EXPECT_EQ(rig.text(1, 2, 5), "STAT ");
  EXPECT_EQ(rig.text(1, 61, 19), " GPS INPUT OPTIONS ");
  EXPECT_EQ(rig.text(2, 23, 2), " 0");
  deliver(rig, navigation_frame(0));
  EXPECT_EQ(count(103), 1u);
}

// Fills the page by calling its two functions directly, so neither the frame collector nor the
// wait for a key takes part. The set bits are sparse, which puts the channel failures in separate
// columns, and the four counts differ, so fields that change places show up.
TEST_F(KorvaneDispatch, BuiltInTestResults) {
  using W = Korvane101Words;
  TestFrame f(101, 20);
  f.word(W::kSummary, 0x0101).word(W::kRom, 0xFFFF).word(W::kRam, 0);
  f.word(W::kChannelBits, 0x0201).word(W::kEeprom, 0xFFFF);
  f.word(W::kInterrupts, 0x0201).word(W::kInterrupts + 1, 0x1000).word(W::kInterrupts + 2, 0x0010);
  f.word(W::kCounts, 3).word(W::kCounts + 1, 0).word(W::kCounts + 2, 12).word(W::kCounts + 3, 999);
  f.text(W::kIdentification, "AB12", 4);
  real32(f, W::kVersion, 4.25);
  show_korvane_bit_template(rig.v);
  show_korvane_bit_results(rig.v, frame_words(f.bytes()));
  EXPECT_EQ(rig.row(4).substr(0, 70),
            "            FAIL     FAIL       PASS        PASS      PASS        PASS");
  EXPECT_EQ(rig.row(6).substr(0, 66),
            "LOW RAM =  PASS     HIGH RAM =  FAIL     PRE_PROCESSOR RAM =  PASS");
  EXPECT_EQ(rig.row(9).substr(0, 69),
            "CH1    FAIL       PASS        PASS       PASS        PASS        PASS");
  EXPECT_EQ(rig.row(10).substr(0, 69),
            "CH2    PASS       FAIL        PASS       PASS        PASS        PASS");
  EXPECT_EQ(rig.row(13).substr(0, 69),
            "CH5    PASS       PASS        PASS       FAIL        FAIL        PASS");
  EXPECT_EQ(rig.text(15, 20, 4), "FAIL");
  EXPECT_EQ(rig.text(15, 50, 4), "PASS");
  EXPECT_EQ(rig.text(15, 75, 4), "FAIL");
  EXPECT_EQ(rig.text(17, 33, 3), "  3");
  EXPECT_EQ(rig.text(17, 59, 3), "  0");
  EXPECT_EQ(rig.text(18, 33, 3), " 12");
  EXPECT_EQ(rig.text(18, 59, 3), "999");
  EXPECT_EQ(rig.text(20, 1, 19), "LINK ID:  AB12 DGPS");
  EXPECT_EQ(rig.text(21, 18, 6), "  4.25");
  EXPECT_EQ(rig.text(24, 28, 25), "PRESS ANY KEY TO CONTINUE");
}

TEST_F(KorvaneDispatch, PseudoRangeHeaderOnceA153HasBeenCounted) {
  // The header changes only if a 153 was already counted when the next one arrives. The first
  // frame finds the count at 0 and keeps the old header; the second finds 1 and switches.
  deliver(rig, navigation_frame(2));
  EXPECT_FALSE(rig.v.shell.korvane_range_header);
  EXPECT_EQ(rig.text(27, 2, 16), "CH  SV  TRK   CN");
  deliver(rig, navigation_frame(2));
  EXPECT_TRUE(rig.v.shell.korvane_range_header);
  EXPECT_EQ(rig.text(27, 2, 16), "CH  SV TRK PD CN");
  EXPECT_EQ(count(153), 2u);
}

TEST_F(KorvaneDispatch, AlmanacRecordsAreStoredAsUploadFrames) {
  // Message 105 announces how many records will follow, and the program answers it with a 206
  // holding a single zero data word.
  TestFrame header(105, Korvane105Words::kDataWords);
  deliver(rig, header.word(Korvane105Words::kRecords, 3));
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(206, 0x1000, std::vector<uint16_t>{0}));
  EXPECT_EQ(count(206), 1u);

  // The valid word is not set here, so the record is counted as a message but not as a received
  // almanac.
  TestFrame empty(104, Korvane104Words::kDataWords);
  deliver(rig, empty);
  EXPECT_EQ(rig.v.korvane.almanac_received, 0);
  EXPECT_EQ(count(104), 1u);

  for (int sv = 1; sv <= 3; ++sv) {
    using W = Korvane104Words;
    TestFrame rec(104, W::kDataWords);
    rec.word(W::kValid, 1).longword(W::kTimeTag, 1000 + sv).word(W::kSatellite, sv);
    rec.word(W::kReferenceWeek, 2304);
    // Each word carries its own position and its satellite, so a misplaced word can be recognised:
    // word 17 of satellite 2 holds 17 x 16 + 2 = 274.
    for (int w = W::kReferenceWeek + 1; w <= W::kRecord + 33; ++w) rec.word(w, w * 16 + sv);
    deliver(rig, rec);
    if (sv < 3) {
      std::string line = "ALMANAC FOR SV # " + std::to_string(sv) + ",  " + std::to_string(sv) +
                         " OF  3,  REFERENCE WEEK -> 2304";
      EXPECT_EQ(rig.text(43, 1, static_cast<int>(line.size())), line);
    }
  }
  // The third record completes the announced set, which puts the expected and fill counts back to
  // 0.
  EXPECT_EQ(rig.v.korvane.almanac_expected, 0);
  EXPECT_EQ(rig.v.korvane.almanac_fill, 0);
  EXPECT_EQ(rig.text(6, 36, 9), "    1003 ");
  std::string file = rig.read_file("ALMANAC.GPS");
  ASSERT_EQ(file.size(), 3u * 86u);
  // The second record, word by word: header with its check byte, 1, 3 expected, sequence 2,
  // words 13-46 of the message, data check byte.
  auto word = [&](int record, int w) {
    // Records count from 0 and words from 1, with the low byte first in the file. word(1, 1)
    // therefore starts at byte 86.
    size_t at = static_cast<size_t>(record * 86 + (w - 1) * 2);
    return static_cast<uint16_t>(static_cast<uint8_t>(file[at]) |
                                 (static_cast<uint8_t>(file[at + 1]) << 8));
  };
  EXPECT_EQ(word(1, 1), 0x81FF);
  EXPECT_EQ(word(1, 2), 205);
  EXPECT_EQ(word(1, 3), 37);
  EXPECT_EQ(word(1, 4), 0x1000);
  // The header check is the negated sum of the four words before it, cut to its low byte. The sum
  // is 0x92F1, the difference 0x6D0F, and the stored value 0x0F.
  EXPECT_EQ(word(1, 5), (0x10000 - (0x81FF + 205 + 37 + 0x1000)) & 0xFF);
  EXPECT_EQ(word(1, 6), 1);
  EXPECT_EQ(word(1, 7), 3);
  EXPECT_EQ(word(1, 8), 2);
  EXPECT_EQ(word(1, 9), 2);
  EXPECT_EQ(word(1, 12), 2304);
  // From file word 9 on, the message word is the file word plus 4, so word 13 here is message word
  // 17 and word 42 is message word 46.
  EXPECT_EQ(word(1, 13), 17 * 16 + 2);
  EXPECT_EQ(word(1, 42), 46 * 16 + 2);
  // The data check covers words 6 to 42 and leaves out the header, which has its own check. Only
  // the low byte of the negated sum is kept.
  unsigned sum = 0;
  for (int w = 6; w <= 42; ++w) sum += word(1, w);
  EXPECT_EQ(word(1, 43), (0u - sum) & 0xFFu);
}

TEST_F(KorvaneDispatch, AcquisitionSendsThePositionHoldOnceUntilTheNext3DFix) {
  // Set directly, in place of answering the C-F1 dialog.
  rig.v.dialogs.three_sv_acquisition = true;
  deliver(rig, navigation_frame(0));  // 3D: position and altitude kept
  rig.take_sent_gps();
  TestFrame acq = navigation_frame(0);
  // With no status bits set the receiver is acquiring, which is what triggers the initialisation.
  acq.word(KorvaneNavigationWords::kStatus, 0x0000);
  // Message 201, 30 data words: control 0x000A, latitude -0.5 and longitude 2.5 rad (48-bit),
  // altitude 12.5 m (32-bit).
  std::vector<uint16_t> data(30, 0);
  data[0] = 0x000A;
  data[10] = 0x0080, data[11] = 0x0000, data[12] = 0x8000;
  data[13] = 0x0082, data[14] = 0x0000, data[15] = 0x2000;
  data[16] = 0x0084, data[17] = 0x4800;
  std::vector<uint8_t> expected = encode_binary_frame(201, 0x1000, data);
  deliver(rig, acq);
  EXPECT_EQ(rig.take_sent_gps(), expected);
  deliver(rig, acq);
  EXPECT_TRUE(rig.take_sent_gps().empty());
  // A new 3D solution arms the sending again, so the acquisition after it sends the same frame a
  // second time and the count ends at 2.
  deliver(rig, navigation_frame(0));
  deliver(rig, acq);
  EXPECT_EQ(rig.take_sent_gps(), expected);
  EXPECT_EQ(count(201), 2u);
}

}  // namespace
