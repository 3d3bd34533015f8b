// How the simulated receiver answers the program's command frames: acknowledgements, queries,
// log requests, the 1303 restart and forwarded corrections.
#include <gtest/gtest.h>

#include <map>

#include "sim/receiver_sim.h"
#include "sim_frames.h"

namespace {

// A receiver run to `t` with its output thrown away.
SimReceiver receiver_at(double t, SimOptions o = {}) {
  SimReceiver sim;
  sim_power_on(sim, o);
  // Draining the output here means that what send_and_step returns later was all sent after `t`.
  std::vector<uint8_t> drop;
  sim_step_to(sim, t, drop);
  return sim;
}

// Hands over the bytes before time moves, so answers precede the periodic messages of the seconds
// that follow. `t` is absolute: the receiver's present time gives the answers alone, a later one
// adds the periodic output, and empty bytes just let time run on.
std::vector<ReadFrame> send_and_step(SimReceiver& sim, const std::vector<uint8_t>& bytes,
                                     double t) {
  sim_receive(sim, bytes);
  std::vector<uint8_t> out;
  sim_step_to(sim, t, out);
  return read_all_frames(out);
}

// Acknowledgements are counted too, since they carry the number of the command they answer;
// expected counts must allow one extra for each.
std::map<uint16_t, int> counts(const std::vector<ReadFrame>& frames) {
  std::map<uint16_t, int> c;
  for (const ReadFrame& f : frames) ++c[f.number];
  return c;
}

}  // namespace

TEST(SimCommands, AcknowledgesAndAnswersEachKindOfFrame) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint16_t ack_flags;             // 0: no answer at all
    std::vector<uint16_t> replies;  // messages sent after the acknowledgement
  };
  std::vector<uint8_t> corrupt = command(1212, 0x0700, {0x0002, 0x0001});
  // The data checksum ends the frame, so this flips one of its bits and leaves the header good.
  // The receiver must then stay silent: not even a refusal is expected.
  corrupt.back() ^= 0x40;
  const Case cases[] = {
      {"query of 1011", command(1011, 0x0F00), kFlagsAck, {1011}},
      {"query of 1012", command(1012, 0x0F00), kFlagsAck, {1012}},
      {"query of 1000", command(1000, 0x0F00), kFlagsAck, {1000}},
      {"query of 1108", command(1108, 0x0F00), kFlagsAck, {1108}},
      {"query of 1130", command(1130, 0x0F00), kFlagsAck, {1130}},
      {"query of 1171", command(1171, 0x0F00), kFlagsAck, {1171}},
      {"query of the almanac", command(1040, 0x0F00), kFlagsAck, {1040}},
      {"query of the frequency table", command(1160, 0x0F00), kFlagsAck, {1160}},
      {"query of a message it has not", command(1071, 0x0F00), kFlagsNack, {}},
      {"elevation mask command: echoed and reported", command(1212, 0x0700, {0x0002, 0x0001}),
       kFlagsAck, {1212, 1012}},
      {"built-in test command", command(1300, 0x0700, {0, 0}), kFlagsAck, {1300, 1100}},
      {"protocol switch command", command(1331, 0x0700, {1, 0, 0}), kFlagsAck, {}},
      {"message 1380", command(1380, 0x0700, {1}), kFlagsAck, {}},
      {"factory test reset with its confirmation", command(1304, 0x0700, {0xA55A}), kFlagsAck, {}},
      {"factory test reset without it", command(1304, 0x0700, {0x1234}), kFlagsNack, {}},
      {"unknown command", command(1999, 0x0700, {1}), kFlagsNack, {}},
      {"frame of the other family", command(210, 0x1000, {1, 2}), kFlagsNack, {}},
      {"connect of a message it cannot log", command(1009, 0x4700), kFlagsNack, {}},
      {"frame with a bad data checksum", corrupt, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh receiver for each case keeps a changed setting or a reset from reaching the next
    // one.
    SimReceiver sim = receiver_at(10.0);
    // Stepping to the time already reached lets no second pass, so the exact frame count below
    // holds: one acknowledgement plus the listed replies.
    std::vector<ReadFrame> got = send_and_step(sim, c.bytes, 10.0);
    if (c.ack_flags == 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1 + c.replies.size());
    EXPECT_EQ(got[0].number, read_all_frames(c.bytes)[0].number);
    EXPECT_EQ(got[0].flags, c.ack_flags);
    EXPECT_TRUE(got[0].data.empty());
    for (size_t i = 0; i < c.replies.size(); ++i) {
      EXPECT_EQ(got[1 + i].number, c.replies[i]);
      // Zero flags tell a message from an acknowledgement of the same number, as with 1212, which
      // is first acknowledged and then echoed.
      EXPECT_EQ(got[1 + i].flags, 0);
    }
  }
}

TEST(SimCommands, SettingsCommandsAreEchoedAndReportedIn1012) {
  SimReceiver sim = receiver_at(10.0);
  // Elevation mask 175 mrad; satellites 1 and 17 deselected; platform 5.
  std::vector<uint8_t> bytes = command(1212, 0x0700, {0, 175});
  for (auto more : {command(1213, 0x0700, {0, 0xFFFE, 0xFFFE, 0}), command(1220, 0x0700, {0, 5})})
    bytes.insert(bytes.end(), more.begin(), more.end());
  // All three commands arrive in one run of bytes, and each must be taken from it and answered in
  // turn.
  std::vector<ReadFrame> got = send_and_step(sim, bytes, 10.0);
  std::vector<ReadFrame> echo = frames_numbered(got, 1212);
  ASSERT_EQ(echo.size(), 2u);  // the acknowledgement and the echo, which carries the command
  EXPECT_EQ(echo[1].data, (std::vector<uint16_t>{0, 175}));
  std::vector<ReadFrame> settings = frames_numbered(got, 1012);
  // There is one report for each command. The last is the one to check, as it must hold all three
  // settings together.
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(word(settings.back(), 12), 175);
  // A cleared bit deselects a satellite, counting from bit 0 for satellite 1: bits 0 and 16 are
  // clear here, which are satellites 1 and 17.
  EXPECT_EQ(uword32(settings.back(), 13), 0xFFFEFFFEu);
  EXPECT_EQ(word(settings.back(), 21), 5);
}

TEST(SimCommands, LosesNavigationOnPurposeUntilRestarted) {
  SimOptions o;
  o.lose_fix_after = 20.0;
  SimReceiver sim = receiver_at(15.0, o);
  EXPECT_TRUE(sim_navigating(sim, 15.0));
  std::vector<ReadFrame> got = send_and_step(sim, {}, 40.0);
  std::vector<ReadFrame> nav = frames_numbered(got, 1000);
  ASSERT_FALSE(nav.empty());
  // Word 10 of message 1000 is 0 while navigating and 0x001F while acquiring; the checks below
  // rely on both values.
  EXPECT_EQ(word(nav.back(), 10), 0x001F) << "acquiring";
  for (const ReadFrame& f : frames_numbered(got, 1002)) {
    // Words 6 and 7 hold the time tag in milliseconds since power-on, so 20000 is the second at
    // which the loss begins.
    if (uword32(f, 6) >= 20000) {
      EXPECT_EQ(word(f, 15), 0) << "no channel tracking";
    }
  }
  // The channels go first; the solution coasts through that second, as the watchdog expects.
  for (const ReadFrame& f : nav) {
    if (uword32(f, 6) == 20000) {
      EXPECT_EQ(word(f, 10), 0);
    }
    if (uword32(f, 6) == 21000) {
      EXPECT_EQ(word(f, 10), 0x001F);
    }
  }
  // A restart brings it back: navigating again within the acquisition time.
  got = send_and_step(sim, command(1303, 0x0700, {0, 0}), 50.0);
  nav = frames_numbered(got, 1000);
  EXPECT_EQ(word(nav.back(), 10), 0);
}

TEST(SimCommands, QueryAnswersWithTheLatestSecond) {
  // Half a second past the last whole one, so the answer must repeat the message of second 20: its
  // tag is 20000, not 20500.
  SimReceiver sim = receiver_at(20.5);
  std::vector<ReadFrame> got = send_and_step(sim, command(1000, 0x0F00), 20.5);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(uword32(got[1], 6), 20000u) << "time tag of second 20";
  EXPECT_EQ(word(got[1], 10), 0) << "navigating";
}

TEST(SimCommands, LogRequestsStartAndStopMessages) {
  SimReceiver sim = receiver_at(10.0);
  // 1012 every 5 s at an offset of 2 s (trigger, offset, interval); 1002 stopped.
  std::vector<uint8_t> bytes = command(1012, 0x6700, {0, 2, 5});
  std::vector<uint8_t> stop = command(1002, 0x8700);
  bytes.insert(bytes.end(), stop.begin(), stop.end());
  std::vector<ReadFrame> got = send_and_step(sim, bytes, 30.0);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0].number, 1012);
  EXPECT_EQ(got[0].flags, kFlagsAck);
  EXPECT_EQ(got[1].number, 1002);
  EXPECT_EQ(got[1].flags, kFlagsAck);
  std::vector<uint32_t> tags;
  // The acknowledgement of 1012 has no data, hence no time tag to read; its non-zero flags keep it
  // out.
  for (const ReadFrame& f : frames_numbered(got, 1012))
    if (f.flags == 0) tags.push_back(uword32(f, 6));
  // With interval 5 and offset 2, a message is due when the second leaves 2 on division by 5: 12,
  // 17, 22 and 27 between 10 and 30.
  EXPECT_EQ(tags, (std::vector<uint32_t>{12000, 17000, 22000, 27000}));
  // 1012 counts its four messages and one acknowledgement, and 1002 only the acknowledgement of
  // its stop. 1000 and 1003 run on undisturbed, once in each of the 20 seconds.
  EXPECT_EQ(counts(got), (std::map<uint16_t, int>{{1000, 20}, {1002, 1}, {1003, 20}, {1012, 5}}));

  // A connect without timing logs every second; disconnecting all messages silences it.
  got = send_and_step(sim, command(1011, 0x4700), 33.0);
  // One acknowledgement and a message for each of the seconds 31, 32 and 33.
  EXPECT_EQ(counts(got)[1011], 1 + 3);
  got = send_and_step(sim, command(0xFFFF, 0x8700), 40.0);
  // The number 0xFFFF addresses all messages at once and is acknowledged once; the seven seconds
  // that follow must be empty.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].number, 0xFFFF);
  EXPECT_EQ(got[0].flags, kFlagsAck);
}

TEST(SimCommands, RestartCommandStartsOver) {
  SimReceiver sim = receiver_at(30.0);
  // The plain reset command, as the watchdog sends it (a hot start: navigating within 15 s).
  std::vector<ReadFrame> got = send_and_step(sim, command(1303, 0x0700, {0x0000, 0x0000}), 45.0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].number, 1303);
  EXPECT_EQ(got[0].flags, kFlagsAck);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[1].number, 1303) << "the echo";
  EXPECT_EQ(got[1].data, (std::vector<uint16_t>{0x0000, 0x0000}));
  EXPECT_EQ(got[2].number, 1011) << "announces itself again";
  EXPECT_EQ(got[3].number, 1012);
  std::vector<ReadFrame> nav = frames_numbered(got, 1000);
  // The step from 30 to 45 s is 15 seconds. The simulation's own time runs on across the restart,
  // while the time tags and sequence numbers begin again.
  ASSERT_EQ(nav.size(), 15u);
  EXPECT_EQ(uword32(nav[0], 6), 1000u) << "time tag from the restart";
  EXPECT_EQ(word(nav[0], 8), 0) << "sequence from the restart";
  EXPECT_EQ(word(nav[0], 10), 0x001F) << "acquiring";
  EXPECT_EQ(word(nav.back(), 10), 0) << "navigating again";
  EXPECT_EQ(uword32(nav[1], 15), uword32(nav[0], 15) + 1) << "GPS time runs on";
}

TEST(SimCommands, ForwardedCorrectionsMakeTheFixDifferential) {
  SimReceiver sim = receiver_at(20.0);
  std::vector<ReadFrame> got = send_and_step(sim, command(1351, 0x0700, {1, 2, 3, 4}), 25.0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].flags, kFlagsAck);
  std::vector<ReadFrame> nav = frames_numbered(got, 1000);
  std::vector<ReadFrame> dgps = frames_numbered(got, 1005);
  ASSERT_EQ(nav.size(), 5u);
  ASSERT_EQ(dgps.size(), 5u);
  for (size_t i = 0; i < nav.size(); ++i) {
    EXPECT_EQ(word(nav[i], 11), 0x0004) << "type D";
    EXPECT_EQ(sword(dgps[i], 12), word(nav[i], 12)) << "one entry per satellite used";
    // The corrections came at second 20, so the age in seconds goes from 1 in the message of
    // second 21 to 5 in that of second 25.
    EXPECT_EQ(word(dgps[i], 11), i + 1) << "age of corrections";
    EXPECT_EQ(word(dgps[i], 13) & 0x01C0, 0x01C0);
  }
  // Without further corrections the fix falls back after the 30 s time-out.
  std::vector<uint8_t> out;
  sim_step_to(sim, 60.0, out);
  std::vector<ReadFrame> later = read_all_frames(out);
  // Seconds 26 to 50 are still within 30 s of the corrections sent at 20, which makes 25 messages;
  // none comes from 51 to 60.
  EXPECT_EQ(frames_numbered(later, 1005).size(), 25u);
  EXPECT_EQ(word(frames_numbered(later, 1000).back(), 11), 0);
}

TEST(SimCommands, TimeInitialisationSetsTheClock) {
  // 1200 with validity bit 2: day 31, month 12, year 2005, 23:59:00.
  std::vector<uint16_t> time_1200(21, 0);
  time_1200[1] = 0x0004;
  // Data words count from word 6 of the message, so index 5 is word 11. The second, index 10,
  // stays 0.
  time_1200[5] = 31, time_1200[6] = 12, time_1200[7] = 2005, time_1200[8] = 23, time_1200[9] = 59;
  // KORVANE 201 with control word 0x0004: 23:59:00 on 31 December 2005 in words 30-35.
  std::vector<uint16_t> time_201(30, 0);
  time_201[0] = 0x0004;
  // By the same count, indexes 24 to 29 are words 30 to 35; index 26, the second, is left at 0.
  time_201[24] = 23, time_201[25] = 59, time_201[27] = 31, time_201[28] = 12, time_201[29] = 2005;
  // The time is hhmmss and the date ddmmyy. The two digits after the asterisk are the checksum of
  // the text between $ and *, so any edit to the sentence needs them worked out again.
  const std::string time_init = "$PTQXINIT,V,,,,,,,,,,,,235900,311205*48\r\n";
  struct Case {
    SimFamily family;
    SimFormat format;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {SimFamily::Talvex, SimFormat::Binary, command(1200, 0x0700, time_1200)},
      {SimFamily::Korvane, SimFormat::Binary, command(201, 0x1000, time_201)},
      {SimFamily::Talvex, SimFormat::Nmea, {time_init.begin(), time_init.end()}},
  };
  for (const Case& c : cases) {
    SimOptions o;
    o.family = c.family;
    o.format = c.format;
    SimReceiver sim = receiver_at(20.0, o);
    // The clock is set with no time passing, and the next step runs one second. That is why
    // 23:59:00 is expected to read 23:59:01.
    send_and_step(sim, c.bytes, 20.0);
    send_and_step(sim, {}, 21.0);
    EXPECT_EQ(sim.last_epoch.utc_year, 2005);
    EXPECT_EQ(sim.last_epoch.utc_month, 12);
    EXPECT_EQ(sim.last_epoch.utc_day, 31);
    EXPECT_EQ(sim.last_epoch.utc_hour, 23);
    EXPECT_EQ(sim.last_epoch.utc_minute, 59);
    EXPECT_EQ(sim.last_epoch.utc_second, 1);
  }
  // A date the receiver cannot hold changes nothing.
  SimReceiver sim = receiver_at(20.0);
  // The year is the only change from the command accepted above, so it alone must cause the
  // refusal; the clock stays in the year of the default start.
  time_1200[7] = 2200;
  send_and_step(sim, command(1200, 0x0700, time_1200), 21.0);
  EXPECT_EQ(sim.last_epoch.utc_year, 2024);
}

TEST(SimCommands, PortCommandChangesThePortsReported) {
  SimReceiver sim = receiver_at(20.0);
  // The host port to 4800 baud, even parity; the auxiliary port's words are not valid.
  std::vector<uint16_t> ports(14, 0);
  // Bit 0 marks the host port's words as valid. The auxiliary port's bit is left clear, so its
  // words must be ignored.
  ports[1] = 0x0001;
  ports[2] = 1, ports[3] = 0, ports[4] = 2, ports[5] = 5;
  // Values that would show up in the report if the auxiliary port's words were taken after all.
  ports[8] = 9, ports[11] = 9;
  send_and_step(sim, command(1330, 0x0700, ports), 20.0);
  auto replies = frames_numbered(send_and_step(sim, command(1130, 0x0F00), 20.0), 1130);
  ASSERT_EQ(replies.size(), 2u);  // the acknowledgement and the message
  const ReadFrame& f = replies[1];
  // Index n of the command appears as word n + 7 of the report: 2 to 5 become words 9 to 12 for
  // the host port. Words 15 and 18 match indexes 8 and 11 and must keep 1 and 5 rather than turn
  // to 9.
  EXPECT_EQ((std::vector<uint16_t>{word(f, 9), word(f, 10), word(f, 11), word(f, 12), word(f, 15),
                                   word(f, 18)}),
            (std::vector<uint16_t>{1, 0, 2, 5, 1, 5}));
}
