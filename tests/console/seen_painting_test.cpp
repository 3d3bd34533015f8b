// Painting when seen against painting every frame at once: the same capture played in two
// programs, with keys that change the views pressed along the way, leaves the same screen
// (characters and colours) at every look and the same extraction file.
#include "console/seen_painting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/main_loop.h"
#include "sim/capture_generation.h"

namespace {

struct PlayingRig : Rig {
  PlayingRig(bool when_seen, const std::string& protocol, bool nmea, const std::string& capture) {
    start({protocol});
    run();
    v.shell.paint_when_seen = when_seen;
    v.shell.playback_run_bytes = 700;  // a few frames a pass, so that the test looks often
    for (int i = 0; i < 160; ++i) press("=");  // the delay halved down to nothing
    write_file("cap.dat", capture);
    press("r");
    answer("cap.dat");
    run();
    press("x");
    if (!nmea) answer("lla");  // NMEA extracts positions only
    answer("n");
    answer("LLA.TXT");
    run();
    press("p");
  }
};

}  // namespace

struct Played {
  const char* protocol;
  SimFamily family;
  SimFormat format;
};

class SeenPainting : public testing::TestWithParam<Played> {};

TEST_P(SeenPainting, EveryLookAtTheScreenMatchesPaintingAtOnce) {
  SimOptions options;
  options.family = GetParam().family;
  options.format = GetParam().format;
  std::vector<uint8_t> bytes = generate_capture_bytes(options, 600);
  std::string capture(bytes.begin(), bytes.end());
  const bool nmea = GetParam().format == SimFormat::Nmea;
  PlayingRig at_once(false, GetParam().protocol, nmea, capture);
  PlayingRig when_seen(true, GetParam().protocol, nmea, capture);
  // Keys that change what the fields show (delta view, the menu over the counter table, a
  // repaint), each pressed in both programs at the same pass.
  const char* keys[] = {"d", "n", "n", "d", "c"};
  int looks = 0;
  for (int pass = 0; at_once.v.shell.playback || when_seen.v.shell.playback; ++pass) {
    ASSERT_LT(pass, 100000);
    if (pass % 23 == 11) {
      const char* k = keys[(pass / 23) % std::size(keys)];
      at_once.press(k);
      when_seen.press(k);
    }
    main_loop_pass(at_once.v);
    main_loop_pass(when_seen.v);
    // Looked at now and then, so that several frames' fields wait between two looks.
    if (pass % 2 == 0) {
      ++looks;
      ASSERT_TRUE(at_once.screen == when_seen.screen) << "pass " << pass << "\n"
                                                      << at_once.dump() << when_seen.dump();
      for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c)
          ASSERT_EQ(at_once.cell(r, c), when_seen.cell(r, c)) << r << "," << c << " pass " << pass;
    }
  }
  EXPECT_GT(looks, 100);
  EXPECT_TRUE(at_once.screen == when_seen.screen);
  EXPECT_EQ(at_once.read_file("LLA.TXT"), when_seen.read_file("LLA.TXT"));
  EXPECT_GT(at_once.read_file("LLA.TXT").size(), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SeenPainting,
                         testing::Values(Played{"-C1TB", SimFamily::Talvex, SimFormat::Binary},
                                         Played{"-C1TN", SimFamily::Talvex, SimFormat::Nmea}),
                         [](const testing::TestParamInfo<Played>& p) {
                           return p.param.format == SimFormat::Nmea ? "TalvexNmea" : "TalvexBinary";
                         });
