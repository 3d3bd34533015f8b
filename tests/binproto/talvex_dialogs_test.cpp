// The TALVEX binary branches of the receiver dialogs through the rig: keys and answers in, the
// frames sent, the link status and the prompt line out.
#include "dialogs/talvex_dialogs.h"

#include <gtest/gtest.h>

#include "counters/counter_lists.h"
#include "rig/dialog_rig.h"

namespace {

std::vector<uint8_t> frame(uint16_t number, uint16_t flags, std::vector<uint16_t> data = {}) {
  return encode_binary_frame(number, flags, data);
}

}  // namespace

// Each row gets its own rig, because the dialogs keep values such as the satellite masks from one
// use to the next; a shared rig would make the rows depend on their order.
TEST(TalvexDialogs, EachDialogSendsItsFrame) {
  struct Case {
    const char* key;
    std::vector<std::string> answers;
    std::vector<uint8_t> sent;  // empty: nothing
    const char* status;  // the link status field afterwards (nullptr: repainted by the restart)
  };
  // In C-F1 the last two answers go out in hundredths as 32-bit values, low word first: 12.5 gives
  // 1250, 0. Values out of range stop at the limits, so 1e30 gives 0xFFFF, 0x7FFF and -1e30 gives
  // 0x0000, 0x8000. In C-F9 each satellite has one mask bit, cleared when toggled off: 5 clears
  // bit 4 of the low word (0xFFEF), 17 clears bit 0 of the high word (0xFFFE).
  const Case cases[] = {
      {"S-F3", {"1000", "C", "N"}, frame(1000, 0x4700), "1000 CONN"},
      {"S-F3", {"1000", "N", "N"}, {}, ""},
      {"S-F3", {"1002", "C", "Y", "T", "5", "2"}, frame(1002, 0x6700, {0, 2, 5}), "1002 LOGC"},
      {"S-F3", {"1002", "d", "y", "u"}, frame(1002, 0xA700, {1, 0, 0}), "1002 LOGD"},
      {"S-F3", {"1002", "N", "Y", "T", "5", "2"}, frame(1002, 0x2700, {0, 2, 5}), "1002 LOG "},
      {"S-F3", {"1002", "C", "Y", "X"}, {}, ""},
      {"S-F3", {"0", "lat", "C", "N"}, frame(1000, 0x4700), "1000 CONN"},  // by field name
      {"S-F3", {"0", "latt"}, {}, ""},  // a field name not known
      {"S-F3", {"65535", "D", "N"}, frame(0xFFFF, 0x8700), "ALL DISC "},
      {"S-F4", {"1108"}, frame(1108, 0x0F00), "1108 QERY"},
      {"S-F9", {"0"}, frame(1007, 0xA700, {0, 0, 1}), "1007 LOGD"},
      {"S-F9", {"1"}, frame(1007, 0x6700, {0, 0, 1}), "1007 LOGC"},
      {"C-F1", {"1", "0", "4", "12.5", "30"}, frame(1217, 0x0700, {0, 0x0001, 4, 1250, 0, 3000, 0}),
       "1217 SENT"},
      {"C-F1", {"0", "1", "6", "Esc"}, {}, ""},
      {"C-F1", {"0", "0", "0", "1e30", "-1e30"},
       frame(1217, 0x0700, {0, 0, 0, 0xFFFF, 0x7FFF, 0x0000, 0x8000}), "1217 SENT"},
      {"C-F2", {"3"}, {}, ""},
      {"C-F2", {"5"}, frame(1220, 0x0700, {0, 5}), "1220 SENT"},
      {"C-F3", {"1", "2", "0", "1"}, frame(1221, 0x0700, {0, 0x0009, 0, 0, 0, 0, 0, 0, 0}),
       "1221 SENT"},
      {"C-F5", {"1", "300"}, frame(1216, 0x0700, {0, 0x0001, 300}), "1216 SENT"},
      {"C-F9", {"5", "1"}, frame(1213, 0x0700, {0, 0xFFEF, 0xFFFF, 1}), "1213 SENT"},
      {"C-F9", {"17", "0"}, frame(1213, 0x0700, {0, 0xFFFF, 0xFFFE, 0}), "1213 SENT"},
      {"C-F10", {"1", "0", "60", "32"}, frame(1214, 0x0700, {0, 0x0001, 60}), "1214 SENT"},
      {"C-F11", {"3"}, frame(1317, 0x0700, {0, 3}), "1317 SENT"},
      {"F6", {}, frame(1304, 0x0700, {0xA55A}), "1304 SENT"},
      {"C-s", {}, frame(1380, 0x0700, {1}), "1380 SENT"},
      {"F11", {"N", "Y", "N"}, frame(1303, 0x0700, {0, 0x0004}), nullptr},
      {"M-r", {"y", "Y", "N", "Y"}, frame(1303, 0x0700, {0, 0x8003}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.answers.empty() ? "" : c.answers[0]));
    DialogRig rig;
    // Read before the dialog, because a row that sends nothing must leave the field as it was; the
    // status text in such a row is not compared.
    const std::string status = rig.text(20, 70, 9);
    rig.dialog(c.key, c.answers);
    EXPECT_EQ(rig.take_sent_gps(), c.sent);
    if (c.status != nullptr) {
      EXPECT_EQ(rig.text(20, 70, 9), c.sent.empty() ? status : c.status);
    }
  }
}

TEST(TalvexDialogs, SatelliteToggledTwiceIsBackAndZeroEnablesAll) {
  DialogRig rig;
  rig.dialog("C-F9", {"5", "0"});
  rig.dialog("C-F9", {"5", "0"});
  EXPECT_EQ(rig.v.dialogs.satellite_mask_low, 0xFFFF);
  rig.dialog("C-F9", {"33", "0"});  // no such satellite: nothing changes, the masks are sent
  rig.dialog("C-F9", {"3", "0"});
  // Satellite 20 is bit 3 of the high word, leaving 0xFFF7; satellite 3 is bit 2 of the low word,
  // leaving 0xFFFB.
  rig.dialog("C-F9", {"20", "0"});
  EXPECT_EQ(rig.v.dialogs.satellite_mask_low, 0xFFFB);
  EXPECT_EQ(rig.v.dialogs.satellite_mask_high, 0xFFF7);
  // Drops the frames of the dialogs above, so that only the one from the zero answer is compared.
  rig.take_sent_gps();
  rig.dialog("C-F9", {"0", "0"});
  EXPECT_EQ(rig.take_sent_gps(), frame(1213, 0x0700, {0, 0xFFFF, 0xFFFF, 0}));
}

TEST(TalvexDialogs, DgpsControlKeepsTheCorrectionLengthRule) {
  DialogRig rig;
  rig.dialog("C-F10", {"0", "1", "90", "0"});
  EXPECT_EQ(rig.v.shell.correction_length, 2);
  rig.dialog("C-F10", {"0", "1", "90", "12"});
  EXPECT_EQ(rig.v.shell.correction_length, 12);
  // Comes after 12 was stored, so that keeping the length can be told from falling back to 2.
  rig.dialog("C-F10", {"0", "1", "90", "40"});  // refused: the length stays
  EXPECT_EQ(rig.v.shell.correction_length, 12);
  EXPECT_EQ(rig.v.bin.options.m1214, (std::array<uint16_t, 2>{0, 1}));
}

TEST(TalvexDialogs, ResetAnsweredRestartsAndCancelledOnlyClearsTheCounters) {
  DialogRig rig;
  rig.feed_gps(tagged_frame(1009, 5, std::vector<uint16_t>(16, 0)));
  rig.run();
  ASSERT_EQ(*talvex_counter(rig.v.display, 1009), 1u);
  rig.dialog("F11", {"N", "Esc"});
  EXPECT_TRUE(rig.take_sent_gps().empty());
  EXPECT_EQ(*talvex_counter(rig.v.display, 1009), 0u);
  EXPECT_NE(rig.text(43, 1, 19), "RESTARTING RECEIVER");

  // Fed but not run, so the frame is still waiting when the restart comes.
  rig.feed_gps(tagged_frame(1009, 5, std::vector<uint16_t>(16, 0)));
  // Moves the clock well on, so that the restart's new start time cannot be mistaken for the
  // earlier one.
  rig.clock.advance(100.0);
  rig.dialog("F11", {"N", "N", "N"});
  EXPECT_EQ(rig.take_sent_gps(), frame(1303, 0x0700, {0, 0}));
  EXPECT_EQ(rig.text(43, 1, 19), "RESTARTING RECEIVER");
  EXPECT_EQ(*talvex_counter(rig.v.display, 1303), 1u);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1009), 0u);  // the ring was emptied by the restart
  EXPECT_DOUBLE_EQ(rig.v.shell.run_start_time, rig.clock.wall_seconds() - 1.0);

  // A frame cut short by the restart is dropped, not joined to the next one.
  auto whole = tagged_frame(1009, 6, std::vector<uint16_t>(16, 0));
  rig.feed_gps(std::vector<uint8_t>(whole.begin(), whole.begin() + 20));
  // Lets the collector take the 20 bytes, ten of header and ten of data, so the restart has to
  // drop a begun frame and not just unread bytes.
  rig.run();
  rig.dialog("F11", {"N", "N", "N"});
  rig.feed_gps(whole);
  rig.run();
  EXPECT_EQ(*talvex_counter(rig.v.display, 1009), 1u);
  // Had the two been joined, the next frame's first bytes would have filled the 28 still expected
  // and failed the data checksum.
  EXPECT_EQ(rig.v.display.dcsum + rig.v.display.hcsum + rig.v.display.bufov, 0u);
}

TEST(TalvexDialogs, ProtocolSwitchTellsTheReceiverOnly) {
  DialogRig rig;
  rig.dialog("S-F2", {});
  EXPECT_EQ(rig.take_sent_gps(), frame(1331, 0x0700, {0, 0, 1}));
  EXPECT_EQ(rig.text(43, 1, 49), "RECEIVER MESSAGE PROTOCOL SET TO TALVEX NMEA-0183");
  // The program's own setting is untouched, although the command names another protocol to the
  // receiver.
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
}
