// The simulator as a KORVANE binary receiver: what it sends each second, how the program shows
// it, and how it answers the KORVANE commands.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "counters/counter_lists.h"
#include "rig/frames.h"
#include "sim/receiver_sim.h"
#include "sim_frames.h"

namespace {

// Only the family is set. The tests here read the output back as binary frames, so they rely on
// binary being the default format.
SimOptions korvane_options() {
  SimOptions o;
  o.family = SimFamily::Korvane;
  return o;
}

// The receiver is powered on as it is constructed, so each test or table case starts from its own
// time zero. step_to takes an absolute time in seconds, not a duration, and returns only the
// frames sent since the previous step.
struct KorvaneSim {
  KorvaneSim() { sim_power_on(sim, korvane_options()); }
  std::vector<ReadFrame> step_to(double t) {
    std::vector<uint8_t> out;
    sim_step_to(sim, t, out);
    return read_all_frames(out);
  }
  // Delivers the command and steps to the time the receiver already has, so the answers come back
  // without another second of periodic messages mixed in.
  std::vector<ReadFrame> send(uint16_t number, std::vector<uint16_t> data = {}) {
    sim_receive(sim, command(number, 0x1000, std::move(data)));
    return step_to(sim.now);
  }
  SimReceiver sim;
};

std::map<uint16_t, int> counts(const std::vector<ReadFrame>& frames) {
  std::map<uint16_t, int> c;
  for (const ReadFrame& f : frames) ++c[f.number];
  return c;
}

TEST(KorvaneSim, SendsItsMessagesEverySecond) {
  KorvaneSim k;
  std::map<uint16_t, int> c = counts(k.step_to(10.0));
  EXPECT_EQ(c[103], 10);
  EXPECT_EQ(c[102], 10);
  EXPECT_EQ(c[107], 1);
  EXPECT_EQ(c[117], 1);
  EXPECT_EQ(c[1000], 0);
  EXPECT_EQ(c[106], 0);  // no corrections yet
  std::vector<ReadFrame> later = k.step_to(11.0);
  ReadFrame nav = frames_numbered(later, 103).at(0);
  // Of the two masked bits, 0x0008 must be set and 0x0080 clear; right after a restart the test
  // below finds 0x0080 alone in the low byte.
  EXPECT_EQ(word(nav, 63) & 0x0088, 0x0008);  // 3D by now
  ASSERT_GT(frames_numbered(k.send(210, {0x4241, 0x4443}), 210).size(), 0u);
  EXPECT_EQ(counts(k.step_to(12.0))[106], 1);
}

TEST(KorvaneSim, AnswersItsCommands) {
  struct Case {
    uint16_t number;
    std::vector<uint16_t> data;
    uint16_t ack_flags;
    uint16_t reply;
  };
  // For 213 the first data word names the message wanted, so 112 and 113 come back as themselves.
  // 1303 belongs to the other family and gets 0x0400. A reply of 0 means the acknowledgement must
  // stand alone.
  const Case cases[] = {
      {202, {0, 0}, 0x0800, 101},
      {207, {}, 0x0800, 105},
      {206, {0}, 0x0800, 104},
      {211, {3, 2, 60, 30}, 0x0800, 107},
      {213, {112, 5, 1, 0, 0, 0, 0}, 0x0800, 112},
      {213, {113, 5, 1, 0, 0, 0, 0}, 0x0800, 113},
      {209, std::vector<uint16_t>(8, 0), 0x0800, 0},
      {1303, {0, 1}, 0x0400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    KorvaneSim k;
    k.step_to(10.0);
    std::vector<ReadFrame> answer = k.send(c.number, c.data);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0].number, c.number);
    EXPECT_EQ(answer[0].flags, c.ack_flags);
    EXPECT_TRUE(answer[0].data.empty());
    if (c.reply != 0) {
      ASSERT_GE(answer.size(), 2u);
      EXPECT_EQ(answer[1].number, c.reply);
    } else {
      EXPECT_EQ(answer.size(), 1u);
    }
  }
}

TEST(KorvaneSim, ResetRestartsAndPseudoRangesSwitchTheNavigationMessage) {
  KorvaneSim k;
  k.step_to(10.0);
  std::vector<uint16_t> reset(30, 0);
  reset[0] = 0x0010;
  k.send(201, reset);
  EXPECT_EQ(k.sim.restarts, 1u);
  ReadFrame nav = frames_numbered(k.step_to(11.0), 103).at(0);
  EXPECT_EQ(word(nav, 63) & 0x00FF, 0x0080);  // COLD right after the start

  k.send(213, {111, 5, 1, 0, 0x0700, 0, 0});
  // The step from 11 to 13 s covers two seconds: 153 and 111 come once in each, and 103, whose
  // place 153 takes, not at all.
  std::map<uint16_t, int> c = counts(k.step_to(13.0));
  EXPECT_EQ(c[153], 2);
  EXPECT_EQ(c[111], 2);
  EXPECT_EQ(c[103], 0);
}

// The whole road: the receiver's bytes through the program's frame collector.
TEST(KorvaneSim, TheProgramShowsTheReceiversSolution) {
  KorvaneSim k;
  Rig rig;
  ASSERT_EQ(rig.start({"-C1KB"}), 0);
  std::vector<uint8_t> out;
  sim_step_to(k.sim, 30.0, out);
  consume_bytes(rig, out);
  EXPECT_EQ(rig.v.display.hcsum + rig.v.display.dcsum + rig.v.display.bufov, 0u);
  EXPECT_EQ(*korvane_counter(rig.v.display, 103), 30u);
  EXPECT_EQ(*korvane_counter(rig.v.display, 102), 30u);
  EXPECT_EQ(rig.text(1, 7, 5), "   3D") << rig.dump();
  EXPECT_EQ(rig.text(14, 6, 4), " N51") << rig.dump();
  EXPECT_EQ(rig.text(15, 7, 4), "  0\xF8") << rig.dump();
  EXPECT_NE(rig.text(2, 23, 2), " 0");
  EXPECT_EQ(rig.text(43, 1, 11), "           ") << rig.dump();
}

}  // namespace

// The almanac records (104) of every satellite carry that satellite's orbit in the almanac's
// units: the eight data words of its almanac page, low half first from word 17.
TEST(KorvaneSim, AlmanacRecordsCarryTheOrbits) {
  KorvaneSim k;
  k.step_to(10.0);
  const std::vector<ReadFrame> records = frames_numbered(k.send(206, {0}), 104);
  ASSERT_EQ(records.size(), static_cast<size_t>(kSimMaxSatellites));
  // Unix time to GPS time: 315964800 is the GPS epoch, 6 January 1980, in Unix seconds, 18 the
  // leap seconds, and 10 the seconds already run.
  const double gps = kSimDefaultStartUnix - 315964800.0 + 18.0 + 10.0;
  for (const ReadFrame& r : records) {
    const auto prn = word(r, 13);
    SCOPED_TRACE(prn);
    auto data_word = [&](int index) {  // the page's word index (2-9), 24 data bits
      // Each page word takes two message words: index 2 lies in words 17 and 18, index 5 in 23 and
      // 24.
      const int w = 17 + 2 * (index - 2);
      return (static_cast<uint32_t>(word(r, w)) | static_cast<uint32_t>(word(r, w + 1)) << 16) &
             0xFFFFFFu;
    };
    const SimOrbit o = sim_orbit(prn, gps);
    EXPECT_EQ(data_word(2) >> 16 & 0x3F, prn) << "the page's satellite";
    EXPECT_NEAR(std::ldexp(data_word(2) & 0xFFFF, -21), o.e, std::ldexp(1, -21));
    // The tolerance is one unit of the stored value, so rounding and truncating both pass. At this
    // scale a root of 5153.5 is stored as 10554368.
    EXPECT_NEAR(std::ldexp(data_word(5), -11), o.sqrt_a, std::ldexp(1, -11));
  }
}
