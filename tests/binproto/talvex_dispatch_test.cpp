// The TALVEX dispatcher, fed through the frame collector: acknowledgements, filters, the time
// tag, unsupported numbers and the automatic disconnect of message 1102.
#include "dispatch/talvex_dispatch.h"

#include <gtest/gtest.h>

#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "serial/uart.h"

namespace {

struct DispatchRig : Rig {
  DispatchRig() {
    start();
    open_gps_port(v);
  }
  uint32_t talvex(int number) { return *talvex_counter(v.display, number); }
  std::string time_tag() { return text(6, 36, 8); }
};

}  // namespace

TEST(TalvexDispatch, AcknowledgementFlagsShowAckOrNackAndCountNothing) {
  struct Case {
    uint16_t flags;
    const char* status;  // empty: an ordinary message
  };
  const Case cases[] = {
      {0x0300, "1009  ACK "}, {0x0200, "1009  ACK "}, {0x0100, "1009 NACK "},
      {0x0700, ""},           {0x0000, ""},
  };
  for (const Case& c : cases) {
    DispatchRig rig;
    consume_bytes(rig, tagged_frame(1009, 42, {}, c.flags));
    if (*c.status != '\0') {
      EXPECT_EQ(rig.text(20, 70, 10), c.status) << std::hex << c.flags;
      EXPECT_EQ(rig.talvex(1009), 0u);
      EXPECT_EQ(rig.time_tag(), std::string(8, ' '));
    } else {
      EXPECT_EQ(rig.talvex(1009), 1u) << std::hex << c.flags;
      EXPECT_EQ(rig.time_tag(), "      42");
    }
  }
}

TEST(TalvexDispatch, UnsupportedNumberIsReportedNotCounted) {
  DispatchRig rig;
  rig.v.bin.frame_copy = {};
  auto frame = frame_words(tagged_frame(1004, 4294967295u));
  std::copy(frame.begin(), frame.end(), rig.v.bin.frame_copy.begin());
  EXPECT_EQ(dispatch_talvex_frame(rig.v), 0);
  EXPECT_EQ(rig.text(43, 1, 32), " UNSUPPORTED BINARY MESSAGE 1004");
  EXPECT_EQ(rig.text(6, 36, 10), "4294967295");  // the tag is shown before the number is looked at
  EXPECT_EQ(rig.v.display.talvex, DisplayState{}.talvex);
}

// Numbers around and between the table's: below the first, in a gap, past the last, and the
// ends of the word's range.
TEST(TalvexDispatch, NumbersOutsideTheTableAreUnsupported) {
  for (int number : {0, 999, 1006, 1332, 1351, 65535}) {
    DispatchRig rig;
    rig.v.bin.frame_copy = {};
    auto frame = frame_words(tagged_frame(static_cast<uint16_t>(number), 1));
    std::copy(frame.begin(), frame.end(), rig.v.bin.frame_copy.begin());
    EXPECT_EQ(dispatch_talvex_frame(rig.v), 0) << number;
    char expected[40];
    std::snprintf(expected, sizeof expected, " UNSUPPORTED BINARY MESSAGE %04d", number);
    std::string line = expected;
    line.resize(40, ' ');
    EXPECT_EQ(rig.text(43, 1, 40), line) << number;
  }
}

TEST(TalvexDispatch, TimeTagComesFromTwoDataWordsAndLeavesNoDigitsBehind) {
  DispatchRig rig;
  consume_bytes(rig, tagged_frame(1000, 4294967295u));
  EXPECT_EQ(rig.text(6, 36, 10), "4294967295");
  consume_bytes(rig, tagged_frame(1000, 123460));
  EXPECT_EQ(rig.text(6, 36, 10), "  123460  ");
  // Frames that carry no tag, as the commands this program sent appear in a played-back
  // capture: one data word (the factory test reset) and none (a header-only request).
  const std::vector<uint16_t> confirm{0xA55A};
  consume_bytes(rig, encode_binary_frame(1304, 0x0700, confirm));
  consume_bytes(rig, encode_binary_frame(1108, 0x0F00, {}));
  EXPECT_EQ(rig.text(6, 36, 10), "  123460  ") << rig.dump();
}

TEST(TalvexDispatch, FastExtractLetsOnly1102Through) {
  DispatchRig rig;
  rig.v.bin.fast_extract = true;
  consume_bytes(rig, tagged_frame(1000, 10));
  EXPECT_EQ(rig.talvex(1000), 0u);
  EXPECT_EQ(rig.time_tag(), std::string(8, ' '));
  auto bad = tagged_frame(1000, 10);
  bad.back() ^= 1;
  consume_bytes(rig, bad);  // checksums are still checked and counted
  EXPECT_EQ(rig.v.display.dcsum, 1u);

  consume_bytes(rig, tagged_frame(1102, 11));
  EXPECT_EQ(rig.time_tag(), "      11");
  EXPECT_EQ(rig.text(20, 70, 9), "1102 DISC");
}

TEST(TalvexDispatch, BuiltInTestWaitLetsOnly1100Through) {
  DispatchRig rig;
  rig.v.bin.bit_wait = true;
  consume_bytes(rig, tagged_frame(1000, 10));
  EXPECT_EQ(rig.talvex(1000), 0u);
  EXPECT_EQ(rig.time_tag(), std::string(8, ' '));
  consume_bytes(rig, tagged_frame(1100, 12));
  EXPECT_EQ(rig.talvex(1100), 1u);  // its page takes the whole screen
  EXPECT_EQ(rig.text(11, 25, 28), "TALVEX BUILT-IN TEST RESULTS");
}

TEST(TalvexDispatch, Message1102IsDisconnectedUnlessItsPageIsEnabled) {
  DispatchRig rig;
  consume_bytes(rig, tagged_frame(1102, 3, std::vector<uint16_t>(20, 0x5555)));
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(1102, 0x8700, {}));
  EXPECT_EQ(rig.text(20, 70, 9), "1102 DISC");
  EXPECT_EQ(rig.talvex(1102), 0u);

  rig.v.shell.page_1102_enabled = true;
  consume_bytes(rig, tagged_frame(1102, 4));
  EXPECT_TRUE(rig.take_sent_gps().empty());
  EXPECT_EQ(rig.talvex(1102), 1u);
}

TEST(TalvexDispatch, NavigationMessagesRunDownTheUtcCountdown) {
  DispatchRig rig;
  rig.v.pages.utc_seen = true;
  rig.v.pages.utc_countdown = 1;
  consume_bytes(rig, tagged_frame(1000, 1));
  EXPECT_TRUE(rig.v.pages.utc_seen);
  EXPECT_EQ(rig.v.pages.utc_countdown, 0);
  consume_bytes(rig, tagged_frame(1002, 1));  // not a navigation message
  EXPECT_TRUE(rig.v.pages.utc_seen);
  consume_bytes(rig, tagged_frame(1001, 2));
  EXPECT_FALSE(rig.v.pages.utc_seen);
}
