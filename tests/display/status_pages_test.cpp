// The status, test, measurement and command-echo messages: frames through the collector and the
// dispatcher, read back from their page fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binproto/command_send.h"
#include "binproto/talvex_words.h"
#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "rig/test_frame.h"
#include "serial/uart.h"

namespace {

// The port is opened so that a command sent by a test can be read back with take_sent_gps().
// deliver() handles the whole frame before it returns, so fields can be read at once without
// running the main loop.
struct StatusRig : Rig {
  StatusRig() {
    start();
    open_gps_port(v);
  }
  void deliver(const TestFrame& f) { consume_bytes(*this, f.bytes()); }
};

// The length of the text sets how many columns are compared, so leading and trailing blanks in an
// expected text are part of the check.
struct Field {
  int row, col;
  std::string text;
};

using W1100 = Words1100;
using W1108 = Words1108;
using W1130 = Words1130;
using W1136 = Words1136;
using W1170 = Words1170;
using W1171 = Words1171;
using W1190 = Words1190;
constexpr int kOptions = CommandEchoWords::kOptions;

// Channels 1 and 2 are filled differently to take the two paths of the page: one with a range
// rate, whose values are shown, and one without, whose value columns stay blank. The time counts
// in steps of 20 ms, so 1000 is 20 s.
TestFrame frame_1102() {
  using W = Words1102;
  TestFrame f(1102, W::kDataWords);
  // 20 s into the week.
  f.word(W::kSequence, 321).longword(W::kTimeLow, 1000).longword(W::kTimeHigh, 0);
  // Clock bias 2^20 units.
  f.word(W::kClockBias, 0).word(W::kClockBias + 1, 0x0010).word(W::kClockBias + 2, 0);
  f.longword(W::kClockDrift, -1000000).word(W::kTemperatureCount, 47100);
  // Channel 1: weak (power 300) but measured; channel 2: no range rate.
  const int b = W::channel(0);
  // The page does not repeat this CSW1: 0x0ABC goes in and 0100 is expected back, while CSW2 is
  // shown as received.
  f.word(b + W::kCsw1, 0x0ABC).word(b + W::kCsw2, 0x1234).word(b + W::kSatellite, 17);
  f.word(b + W::kPower, 300);
  // These values span three words, lowest first: a 1 in the third word is 2^32, and a 2 in the
  // second is 2 x 65536 = 2^17.
  const int pr = b + W::kPseudoRange, cp = b + W::kCarrierPhase;
  f.word(pr, 0).word(pr + 1, 0).word(pr + 2, 0x0001);  // pseudo range 2^32 units
  f.word(cp, 0).word(cp + 1, 0x0002).word(cp + 2, 0);  // carrier phase 2^17 units
  f.longword(b + W::kRangeRate, 1000000);
  const int b2 = W::channel(1);
  f.word(b2 + W::kCsw1, 0x000F).word(b2 + W::kSatellite, 9).word(b2 + W::kPower, 500);
  return f;
}

}  // namespace

TEST(StatusPages, FramesShowTheirFields) {
  struct Case {
    const char* what;
    // Frames are delivered in this order to one rig, so an earlier frame can set up state for a
    // later one, such as the 1071 whose value scales the travel of the 1171. The fields are read
    // only after the last frame.
    std::vector<TestFrame> frames;
    std::vector<Field> fields;
  };
  // Worked values: 90061 s is one day and 3661 s, shown as 01:01:01 with the day dropped. Bit 1 of
  // the 1108 status adds the star. Port texts end in parity, data bits and stop bits, and rate
  // index 0 selects the custom pair. An 1135 identifier holds the data ID in its low byte and the
  // satellite in its high byte. A travel of 300 with the factor 50 gives 300 x 50 / 100 = 150.00.
  const std::vector<Case> cases = {
      {"1100 test results",
       {TestFrame(1100, W1100::kDataWords)
            .word(W1100::kFailureBits, 0x0001)
            .word(W1100::kFailureBits + 5, 0xBEEF)
            .word(W1100::kPort1Failures, 3)
            .word(W1100::kPort2Received, 65535)
            .word(W1100::kSoftwareVersion, 123)},
       {{11, 25, "TALVEX BUILT-IN TEST RESULTS"}, {15, 56, "0001"}, {16, 56, "0000"},
        {20, 56, "BEEF"}, {21, 55, "    3"}, {25, 55, "65535"}, {27, 44, "1.23"},
        {27, 27, "SOFTWARE VERSION"}}},
      {"1108 shown from the second valid one",
       {TestFrame(1108, W1108::kDataWords)
            .word(W1108::kSequence, 7)
            .longword(W1108::kUtcSeconds, 90061)
            .word(W1108::kStatus, 1),
        TestFrame(1108, W1108::kDataWords)
            .word(W1108::kSequence, 8)
            .longword(W1108::kUtcSeconds, 90061)
            .word(W1108::kStatus, 3)},
       {{2, 34, "* 01:01:01"}, {7, 31, "00008"}}},
      {"1117 progress",
       {TestFrame(1117, Words1117::kDataWords).word(Words1117::kPercent, 42)},
       {{12, 33, " 42%"}}},
      {"1130 rate, custom rate and indices past the tables",
       {TestFrame(1130, W1130::kDataWords)
            .word(W1130::kSequence, 5)
            .word(W1130::port(0) + W1130::kDataBitsCode, 1)
            .word(W1130::port(0) + W1130::kStopBitsCode, 0)
            .word(W1130::port(0) + W1130::kParityIndex, 0)
            .word(W1130::port(0) + W1130::kRateIndex, 6)
            .word(W1130::port(1) + W1130::kDataBitsCode, 1)
            .word(W1130::port(1) + W1130::kStopBitsCode, 1)
            .word(W1130::port(1) + W1130::kParityIndex, 1)
            .word(W1130::port(1) + W1130::kRateIndex, 0)
            .word(W1130::port(1) + W1130::kCustom, 123)
            .word(W1130::port(1) + W1130::kCustom + 1, 4)},
       {{10, 35, "  9600N81"}, {11, 35, "C123:4 O82"}, {7, 31, "00005"}}},
      {"1130 indices past the tables",
       {TestFrame(1130, W1130::kDataWords)
            .word(W1130::port(0) + W1130::kDataBitsCode, 1)
            .word(W1130::port(0) + W1130::kParityIndex, 3)
            .word(W1130::port(0) + W1130::kRateIndex, 12)
            .word(W1130::port(1) + W1130::kDataBitsCode, 0)
            .word(W1130::port(1) + W1130::kParityIndex, 2)
            .word(W1130::port(1) + W1130::kRateIndex, 11)},
       {{10, 35, "       81"}, {11, 35, "115200E71"}}},
      {"1135 almanac with its satellite",
       {TestFrame(1135, Words1135::kDataWords).word(Words1135::kIdentifier, 23 | (5 << 8))},
       {{43, 1, "MSG 1135: DATA ID: 23  TYPE: ALMANAC  PRN: 5 "}}},
      {"1135 identifier past the table",
       {TestFrame(1135, Words1135::kDataWords).word(Words1135::kIdentifier, 200 | (5 << 8))},
       {{43, 1, "MSG 1135: DATA ID: 200  TYPE:   "}}},
      {"1136 storage absent", {TestFrame(1136, W1136::kDataWords).word(W1136::kStatusBits, 1)},
       {{43, 1, "MSG 1136: EEPROM NOT PRESENT "}}},
      {"1136 status words",
       {TestFrame(1136, W1136::kDataWords)
            .longword(W1136::kAlmanacFailures, 0x12345678)
            .longword(W1136::kFailures, 1)
            .longword(W1136::kAlmanacStatus, 0xFFFFFFFF)
            .longword(W1136::kStatus, 0)},
       {{43, 1, "MSG 1136: ALM FAIL:12345678 FAIL:00000001 ALM STATUS:FFFFFFFF STATUS:00000000"}}},
      {"1170 dead-reckoning status",
       {TestFrame(1170, W1170::kDataWords)
            .word(W1170::kSequence, 12)
            .word(W1170::kStatus, 3)
            .word(W1170::kHeadingRate, 1234)
            .word(W1170::kSteering, -5)},
       {{18, 36, " RT"}, {19, 37, "12.34"}, {20, 37, "-0.05"}, {7, 31, "00012"}}},
      {"1171 travel scaled by the last 1071",
       {TestFrame(1071, 11).word(Words1071::kConfig + 1, 50),
        TestFrame(1171, W1171::kDataWords)
            .word(W1171::kSequence, 3)
            .word(W1171::kSpeed, 1234)
            .word(W1171::kTravel, 300)
            .word(W1171::kStatus, 1)},
       {{18, 37, " B"}, {18, 51, "012.34"}, {19, 51, "150.00"}}},
      {"1190 error report", 
       {TestFrame(1190, W1190::kDataWords)
            .word(W1190::kClassIndex, 2)
            .word(W1190::kErrorNumber, 7)
            .word(W1190::kCenv, 10)
            .word(W1190::kPc, 0xBEEF)},
       {{42, 1, "MSG 1190: CLASS: TRAP NUMBER: 7 CENV: 0A PC: BEEF"}}},
      {"1190 class past the table", 
       {TestFrame(1190, W1190::kDataWords)
            .word(W1190::kClassIndex, 6)
            .word(W1190::kErrorNumber, -1)},
       {{42, 1, "MSG 1190: CLASS: 6 NUMBER: -1 CENV: 00 PC: 0000"}}},
      {"1190 after a longer report: the row is cleared first",
       {TestFrame(1190, 7).word(9, 0).word(10, 7).word(11, 10).word(12, 0xBEEF),
        TestFrame(1190, 7).word(9, 2).word(10, 7).word(11, 10).word(12, 0xBEEF)},
       {{42, 1, "MSG 1190: CLASS: TRAP NUMBER: 7 CENV: 0A PC: BEEF" + std::string(15, ' ')}}},
  };
  for (const Case& c : cases) {
    // A fresh rig for each case keeps text, counters and the 1108 and 1071 state of one case out
    // of the next.
    StatusRig rig;
    for (const TestFrame& f : c.frames) rig.deliver(f);
    for (const Field& f : c.fields)
      EXPECT_EQ(rig.text(f.row, f.col, static_cast<int>(f.text.size())), f.text)
          << c.what << " at " << f.row << "," << f.col << "\n" << rig.dump();
  }
}

TEST(StatusPages, FirstValid1108ShowsNothingAndAnInvalidOneHidesTheNext) {
  StatusRig rig;
  const std::string blank = rig.text(2, 34, 10);
  // Only the status bits vary, so a difference between these frames comes from validity and not
  // from the time.
  auto utc = [](int bits) {
    return TestFrame(1108, W1108::kDataWords)
        .longword(W1108::kUtcSeconds, 90061)
        .word(W1108::kStatus, bits);
  };
  rig.deliver(utc(1));
  EXPECT_EQ(rig.text(2, 34, 10), blank);
  rig.deliver(utc(1));
  EXPECT_EQ(rig.text(2, 34, 10), "  01:01:01");
  // An invalid message leaves the old time on the screen but starts the wait for a second valid
  // one again. The next frame carries 3600 s, which would read 01:00:00, so the unchanged 01:01:01
  // proves that it was held back.
  rig.deliver(utc(0));
  rig.deliver(TestFrame(1108, W1108::kDataWords)
                  .longword(W1108::kUtcSeconds, 3600)
                  .word(W1108::kStatus, 1));
  EXPECT_EQ(rig.text(2, 34, 10), "  01:01:01");  // hidden again: the first valid one after
}

TEST(StatusPages, MeasurementPageChannelsClockAndRangeLine) {
  StatusRig rig;
  rig.v.shell.page_1102_enabled = true;
  // The file and the extraction settings must be in place before the frame is delivered, because
  // the range line is written while the frame is handled.
  std::FILE* f = std::fopen(rig.path("rng.txt").c_str(), "w");
  rig.v.shell.extraction_file = f;
  rig.v.shell.xtract = true;
  rig.v.shell.message_id = "RNG";
  rig.deliver(frame_1102());
  // Closing flushes the buffered line to disk, so it must come before read_file(). The pointer in
  // the shell is then cleared, since a closed stream must not be used again.
  std::fclose(f);
  rig.v.shell.extraction_file = nullptr;
  rig.v.shell.xtract = false;

  EXPECT_EQ(rig.text(7, 31, 5), "00321");
  // Channel 1: power 300 marks it not tracking (CSW1 0100); its values are shown.
  EXPECT_EQ(rig.text(28, 2, 6), " 1  17");
  // Phase and range share one scale: 2^32 units are 731.915, so 2^17 units are 731.915 / 32768 =
  // 0.022.
  EXPECT_EQ(rig.text(28, 20, 12), "       0.022");  // 2^17 units
  EXPECT_EQ(rig.text(28, 34, 12), "     731.915");  // 2^32 units
  EXPECT_EQ(rig.text(28, 47, 9), "    8.521");
  EXPECT_EQ(rig.text(28, 58, 10), "0100  1234");
  // Channel 2 has no range rate: only its number and satellite.
  EXPECT_EQ(rig.text(29, 2, 6), " 2   9");
  // These 48 columns run from the carrier phase at 20 to the end of CSW2 at 67, so a single stray
  // value would be seen.
  EXPECT_EQ(rig.text(29, 20, 48), std::string(48, ' '));
  EXPECT_EQ(rig.text(22, 37, 9), "        0");  // 2^20 units: 0.18 truncated
  // A range rate of 1000000 reads 8.521 above, and the drift of -1000000 is cut toward zero to -8.
  // Rounding or flooring would give -9.
  EXPECT_EQ(rig.text(23, 37, 9), "       -8");
  EXPECT_EQ(rig.text(24, 42, 4), "22.2");
  EXPECT_EQ(rig.text(25, 41, 5), "47100");
  EXPECT_EQ(*talvex_counter(rig.v.display, 1102), 1u);

  std::string line = rig.read_file("rng.txt");
  EXPECT_EQ(line.substr(0, 16), "    20.000000000");
  // The file gives CSW1 in decimal, 0x0100 being 256, and puts the pseudo range before the carrier
  // phase, the reverse of the page. The 40 characters compared end with the range rate of channel
  // 1.
  EXPECT_EQ(line.substr(16, 40), "\t256\t     731.915\t       0.022\t    8.521");
  EXPECT_EQ(line.back(), '\n');
}

TEST(StatusPages, EchoedCommandSetsTheOptionBitsTheNextCommandCarries) {
  StatusRig rig;
  rig.deliver(TestFrame(1303, 2).word(kOptions, 0x8001));
  // Bit 0 of 0x8001 sets the first option and bit 15 the last, and the two between them become 0.
  EXPECT_EQ(rig.v.bin.options.m1303, (std::array<uint16_t, 4>{1, 0, 0, 1}));
  // What was sent so far is thrown away and the stored record is cleared, so the 0x8001 found
  // below can only come from the options kept from the echo.
  rig.take_sent_gps();
  rig.v.bin.records.m1303 = {};
  send_talvex_command(rig.v, 1303);
  auto words = frame_words(rig.take_sent_gps());
  EXPECT_EQ(words.at(6), 0x8001);

  // Bit 0 stands for A and bit 1 for D. The echo replaces both flags, so the clear bit 0 leaves A
  // at 0.
  rig.deliver(TestFrame(1217, 7).word(kOptions, 0x0002));
  EXPECT_EQ(rig.v.nav.validity_a, 0);
  EXPECT_EQ(rig.v.nav.validity_d, 1);
  // Only the first and last of the seven configuration words are set, so a copy that is shifted or
  // too short would fail.
  rig.deliver(TestFrame(1071, 11).word(Words1071::kConfig, 11).word(Words1071::kConfig + 6, 77));
  EXPECT_EQ(rig.v.bin.records.dr_config, (std::array<uint16_t, 7>{11, 0, 0, 0, 0, 0, 77}));
  for (int n : {1217, 1071}) EXPECT_EQ(*talvex_counter(rig.v.display, n), 1u) << n;
  EXPECT_EQ(*talvex_counter(rig.v.display, 1303), 2u);  // the echo and the command sent
}

// This test uses the plain rig and its main loop, since the wait for a key spans several inputs
// and a direct delivery would not exercise it.
TEST(StatusPages, TestResultsHoldTheLoopUntilAKeyThenTheScreenComesBack) {
  Rig rig;
  rig.start();
  rig.run();
  // Row 11 is saved after the first run has drawn the page, as the results put their title on that
  // row.
  const std::string row_11 = rig.row(11);
  rig.v.bin.bit_wait = true;
  rig.feed_gps(TestFrame(1100, W1100::kDataWords).word(W1100::kSoftwareVersion, 100).bytes());
  // Both frames and the key are queued before the loop runs. The 1009 stands behind the results,
  // so its count of 1 shows that input held during the wait is handled later and not dropped.
  rig.feed_gps(TestFrame(1009, 16).bytes());
  rig.press_in_prompt("x");  // the key the results wait for; it reaches no command
  rig.run();
  EXPECT_FALSE(rig.v.bin.bit_wait);
  EXPECT_FALSE(rig.v.pages.test_results_waiting);
  EXPECT_EQ(rig.row(11), row_11);  // the results' title gone, labels and menu back
  EXPECT_EQ(*talvex_counter(rig.v.display, 1100), 1u);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1009), 1u);  // handled once the key came
}
