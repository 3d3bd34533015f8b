// The simulated receiver speaking NMEA to the program in the rig: the sentences it logs in
// both families, its answers to queries and log controls, and the protocol switch both ways.
#include <gtest/gtest.h>

#include "binproto/frame_send.h"
#include "counters/counter_lists.h"
#include "nmea/nmea_sentences.h"
#include "sim/run_with_receiver.h"

namespace {

// Joins a program and a receiver that must speak the same protocol: the option string sets the
// program's side, family and format the receiver's, as "-C1TN" goes with Talvex and Nmea.
struct NmeaSimRig : Rig {
  NmeaSimRig(const char* protocol, SimFamily family, SimFormat format) {
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions contain a return that a
    // constructor does not allow.
    EXPECT_EQ(start({protocol}), 0);
    run();
    SimOptions o;
    o.family = family;
    o.format = format;
    sim_power_on(sim, o);
  }
  uint32_t nmea(std::string_view name) { return *nmea_counter(v.display, name); }
  uint32_t talvex(int number) { return *talvex_counter(v.display, number); }
  void seconds(int n) { run_with_receiver(*this, sim, n); }
  SimReceiver sim;
};

}  // namespace

TEST(NmeaReceiver, TalvexNmeaReceiverIsShownAndCounted) {
  NmeaSimRig rig("-C1TN", SimFamily::Talvex, SimFormat::Nmea);
  rig.seconds(20);
  EXPECT_EQ(rig.text(3, 7, 5), "  SPS") << rig.dump();
  EXPECT_EQ(rig.text(14, 6, 5), " N51\xF8") << rig.dump();
  EXPECT_EQ(rig.text(2, 7, 5), "   3D");
  EXPECT_NE(rig.text(2, 46, 15).find_first_not_of(' '), std::string::npos) << "visible table";
  EXPECT_EQ(rig.nmea("GGA"), 20u);
  EXPECT_EQ(rig.nmea("ZCH"), 20u);
  EXPECT_EQ(rig.nmea("RID"), 1u);
  // At least two GSV sentences a second over 20 seconds, since one sentence has room for four
  // satellites at most.
  EXPECT_GE(rig.nmea("GSV"), 40u);
  EXPECT_EQ(rig.nmea("NCSUM"), 0u);
  EXPECT_EQ(rig.v.display.syner, 0u);
  EXPECT_EQ(rig.v.shell.overflow_count, 0u);
  EXPECT_TRUE(rig.v.nmea.sats.zch_seen);
}

TEST(NmeaReceiver, KorvaneNmeaReceiverSendsItsOwnSet) {
  NmeaSimRig rig("-C1KN", SimFamily::Korvane, SimFormat::Nmea);
  rig.seconds(10);
  EXPECT_EQ(rig.nmea("GLL"), 10u);
  EXPECT_EQ(rig.nmea("COM"), 1u);
  // ZCH belongs to the TALVEX set tested above. Here GLL comes each second instead, 10 times in 10
  // seconds.
  EXPECT_EQ(rig.nmea("ZCH"), 0u);
  EXPECT_EQ(rig.text(24, 66, 7), "4800O81");
  EXPECT_EQ(rig.nmea("NCSUM"), 0u);
}

TEST(NmeaReceiver, AnswersQueriesAndLogControls) {
  NmeaSimRig rig("-C1TN", SimFamily::Talvex, SimFormat::Nmea);
  rig.seconds(8);
  send_counted_nmea(rig.v, "Q", nmea_query_text("ALT"));
  send_counted_nmea(rig.v, "ILOG", nmea_ilog_text("GSV", 'V', false, 'T', 0, 0));
  send_counted_nmea(rig.v, "ILOG", nmea_ilog_text("GLL", 'A', true, 'T', 2, 0));
  rig.seconds(1);  // the commands reach the receiver
  // Read after the extra second, because the receiver may still send GSV while the commands are on
  // their way.
  uint32_t gsv = rig.nmea("GSV");
  rig.seconds(6);
  EXPECT_EQ(rig.nmea("ALT"), 1u);
  EXPECT_EQ(rig.nmea("GSV"), gsv);
  // One GLL every 2 seconds gives 3 in the 6 seconds. The counter runs from the start of the test,
  // so it also shows that GLL was not being logged before the request.
  EXPECT_EQ(rig.nmea("GLL"), 3u);
  EXPECT_EQ(rig.sim.nmea.bad_commands, 0u);
  send_counted_nmea(rig.v, "ILOG", nmea_ilog_text("???", 'V', false, 'T', 0, 0));
  rig.seconds(1);
  uint32_t gga = rig.nmea("GGA");
  rig.seconds(3);
  EXPECT_EQ(rig.nmea("GGA"), gga);
}

TEST(NmeaReceiver, ProtocolSwitchBothWaysWithTheScreenFollowing) {
  NmeaSimRig rig("-C1TB", SimFamily::Talvex, SimFormat::Binary);
  rig.seconds(8);
  ASSERT_GT(rig.talvex(1000), 0u);
  // Message 1331 asks for NMEA; Alt+F2 moves the program to TALVEX NMEA.
  begin_binary_frame(rig.v, 1331, 9);  // three data words: 0, 0, 1
  rig.v.bin.out_frame[7] = 1;
  send_binary_message(rig.v);
  rig.press("M-F2");
  // The receiver's binary second in flight when the program moved to NMEA is read as
  // sentences: whatever its bytes form is no fault. The sentences from then on are all good.
  rig.seconds(1);
  const uint32_t bad_before = rig.nmea("NCSUM");
  rig.seconds(4);
  EXPECT_GE(rig.nmea("GGA"), 4u) << rig.dump();
  EXPECT_EQ(rig.text(2, 2, 5), "FIX  ");
  EXPECT_EQ(rig.text(3, 7, 5), "  SPS") << rig.dump();
  EXPECT_EQ(rig.nmea("NCSUM"), bad_before);

  // Back to binary: the switch sentence, then Alt+F2 round to TALVEX binary.
  send_counted_nmea(rig.v, "IPRO", "$PTQXIPRO,0,XBIN");
  for (int i = 0; i < 3; ++i) rig.press("M-F2");
  uint32_t before = rig.talvex(1000);
  rig.seconds(5);
  EXPECT_EQ(rig.v.shell.protocol, TalvexBinary);
  EXPECT_GE(rig.talvex(1000), before + 4) << rig.dump();
  EXPECT_EQ(rig.text(2, 2, 5), "INVAL");
}
