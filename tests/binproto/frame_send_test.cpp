// The send path: frames built in the outgoing buffer go out byte for byte with fresh checksums,
// and the link status field names what was sent.
#include "binproto/frame_send.h"

#include <gtest/gtest.h>

#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "serial/uart.h"
#include "shell/screen_layout.h"

namespace {

// Opens the port at once, so that whatever a test sends can be read back with take_sent_gps.
struct SendRig : Rig {
  SendRig() {
    start();
    open_gps_port(v);
  }
  // Words 1-4 and the data into the outgoing buffer; words 5 and 6+N get stale values that the
  // send must overwrite.
  void build(uint16_t number, uint16_t flags, std::vector<uint16_t> data) {
    auto& f = v.bin.out_frame;
    f[0] = kFrameSync;
    f[1] = number;
    f[2] = static_cast<uint16_t>(data.size());
    f[3] = flags;
    f[4] = 0xDEAD;
    for (size_t i = 0; i < data.size(); ++i) f[5 + i] = data[i];
    // With no data this falls just past the ten header bytes, so a header-only send must not let
    // it out.
    f[5 + data.size()] = 0xBEEF;
  }
};

}  // namespace

// A checksum is the value that brings its words to a 16-bit sum of zero: 0x81FF + 0x0410 + 0 +
// 0x0F00 = 0x950F, so 0x6AF1 follows, low byte first. The data words 0 and 1 likewise give 0xFFFF.
TEST(SendBinaryMessage, WorkedExamplesGoOutByteForByte) {
  SendRig rig;
  rig.build(1040, 0x0F00, {});
  send_binary_message(rig.v);
  EXPECT_EQ(rig.take_sent_gps(),
            (std::vector<uint8_t>{0xFF, 0x81, 0x10, 0x04, 0x00, 0x00, 0x00, 0x0F, 0xF1, 0x6A}));
  EXPECT_EQ(rig.text(20, 70, 9), "1040 QERY");

  rig.build(1303, 0x0700, {0x0000, 0x0001});
  send_binary_message(rig.v);
  EXPECT_EQ(rig.take_sent_gps(),
            (std::vector<uint8_t>{0xFF, 0x81, 0x17, 0x05, 0x02, 0x00, 0x00, 0x07, 0xE8, 0x71,
                                  0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(rig.text(20, 70, 9), "1303 SENT");
}

TEST(SendBinaryMessage, FlagsNameTheFrameInTheLinkStatusField) {
  struct Case {
    uint16_t number;
    uint16_t flags;
    const char* text;
  };
  // Bit 0x8000 wins over 0x4000, as 0xE000 shows. Beside 0x2000 they read LOGD and LOGC, without
  // it DISC and CONN. The number 0xFFFF reads ALL DISC even with flags of 0.
  const Case cases[] = {
      {1000, 0xA000, "1000 LOGD"}, {1000, 0xE000, "1000 LOGD"}, {1000, 0x6000, "1000 LOGC"},
      {1000, 0x8700, "1000 DISC"}, {1000, 0x4000, "1000 CONN"}, {1000, 0x0F00, "1000 QERY"},
      {1000, 0x2000, "1000 LOG "}, {1000, 0x1000, "1000 LOG "}, {1000, 0x0700, "1000 SENT"},
      {1000, 0x0000, "1000 SENT"}, {0xFFFF, 0x8700, "ALL DISC "}, {0xFFFF, 0x0000, "ALL DISC "},
      {210, 0x1000, " 210 LOG "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link_status_text(c.number, c.flags), c.text) << std::hex << c.flags;
  }
}

TEST(BeginBinaryFrame, PreparesAKorvaneHeaderOverClearedWords) {
  SendRig rig;
  rig.v.bin.out_frame.fill(0xAAAA);
  // The length counts the whole frame: 8 words less five of header and one data checksum leave two
  // data words, which must come out zero despite the 0xAAAA fill.
  begin_binary_frame(rig.v, 210, 8);
  send_binary_message(rig.v);
  EXPECT_EQ(rig.take_sent_gps(), encode_binary_frame(210, 0x1000, std::vector<uint16_t>{0, 0}));
  EXPECT_EQ(rig.text(20, 70, 9), " 210 LOG ");

  begin_binary_frame(rig.v, 205, 5);  // too short for data: word count 0
  EXPECT_EQ(rig.v.bin.out_frame[2], 0);
  EXPECT_EQ(rig.v.bin.out_frame[3], 0x1000);
}

TEST(SendBinaryMessage, RawByteViewSendsButWritesNothing) {
  SendRig rig;
  rig.v.shell.menu_shown = false;
  rig.v.shell.raw_byte_view = true;
  // Taken after the view flags are set, so that setting them cannot account for a difference.
  std::string before = rig.dump();
  rig.build(1303, 0x0700, {0x0000, 0x0001});
  send_binary_message(rig.v);
  EXPECT_EQ(rig.take_sent_gps().size(), 16u);
  EXPECT_EQ(rig.dump(), before);
}

TEST(SendBinaryMessage, RefreshesTheCounterTableWhileTheMenuIsHidden) {
  SendRig rig;
  rig.v.shell.menu_shown = false;
  clear_menu_area(rig.v);  // as the N key does over the start-up menu
  // The send does not count the message itself; this call supplies the 1 that the refreshed table
  // shows.
  count_talvex_message(rig.v, 1303);
  rig.build(1303, 0x0700, {0x0000, 0x0001});
  send_binary_message(rig.v);
  EXPECT_EQ(rig.text(3, 62, 17), "1303            1");
}

TEST(SendBinaryMessage, WordCountPastTheBufferSendsNothing) {
  SendRig rig;
  rig.build(1303, 0x0700, {});
  // Set after build, which would otherwise have to write 600 data words into the buffer.
  rig.v.bin.out_frame[2] = 600;
  send_binary_message(rig.v);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}
