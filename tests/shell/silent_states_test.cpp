// States in which nothing new reaches the screen are said until they end: a GPS port left
// closed by a cancelled port dialog, a recording ended by a playback, live data paused after a
// playback, a built-in test page waiting for a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/korvane_frames.h"
#include "rig/frames.h"
#include "rig/rig.h"
#include "rig/test_frame.h"
#include "sim/capture_generation.h"

namespace {

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const std::string kPortClosed = "GPS PORT CLOSED: ANSWER ALT+F1 OR ALT+I TO OPEN IT";
const std::string kPaused = "LIVE DATA PAUSED: P OR SPACE RESUMES";

}  // namespace

TEST(SilentStates, PortDialogLeftWithEscSaysThePortIsClosedUntilItOpens) {
  for (const char* key : {"M-F1", "M-i"}) {
    SCOPED_TRACE(key);
    Rig rig;
    ASSERT_EQ(rig.start(), 0);
    rig.run();
    rig.press(key);
    rig.press_in_prompt("Esc");
    rig.run();
    EXPECT_EQ(trimmed(rig.row(42)), kPortClosed) << rig.dump();
    rig.clock.advance(10);
    rig.run();
    EXPECT_EQ(trimmed(rig.row(42)), kPortClosed);
    // Alt+F1 answered with its defaults opens the port again.
    rig.press("M-F1");
    for (int i = 0; i < 5; ++i) rig.answer("");
    rig.answer("N");  // no change to the RTCM port
    rig.run();
    EXPECT_EQ(rig.text(42, 1, 9), "GPS PORT ") << rig.dump();
    EXPECT_EQ(rig.row(42).find("CLOSED"), std::string::npos);
  }
}

TEST(SilentStates, PlaybackEndsTheRecordingAndSaysSoThenThePauseUntilResumed) {
  Rig rig;
  ASSERT_EQ(rig.start({"-Rrec.dat"}), 0);
  rig.run();
  const std::vector<uint8_t> capture = generate_capture_bytes(SimOptions{}, 2);
  rig.write_file("cap.dat", std::string(capture.begin(), capture.end()));
  rig.press("r");
  rig.answer("cap.dat");
  rig.run();
  EXPECT_EQ(trimmed(rig.text(42, 1, 62)), "RECORDING OF rec.dat ENDED") << rig.dump();

  rig.press("p");  // to the end of the file
  rig.run();
  ASSERT_FALSE(rig.v.shell.playback);
  rig.run();  // the loop's next pass
  EXPECT_EQ(trimmed(rig.text(42, 1, 62)), kPaused) << rig.dump();
  rig.clock.advance(10);
  rig.run();
  EXPECT_EQ(trimmed(rig.text(42, 1, 62)), kPaused);
  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.row(42).find("PAUSED"), std::string::npos) << rig.dump();
}

TEST(SilentStates, TalvexTestResultsAskForAKey) {
  Rig rig;
  ASSERT_EQ(rig.start(), 0);
  rig.run();
  rig.feed_gps(TestFrame(1100, 14).word(19, 100).bytes());
  rig.press_in_prompt("x");
  rig.run();
  const auto& shown = rig.presenter.presented_prompts;
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "PRESS ANY KEY TO CONTINUE" + std::string(53, ' ')),
            shown.end());
}

TEST(SilentStates, KorvaneTestPageKeepsItsColumnsFromTheCounterTable) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1KB"}), 0);
  rig.run();
  rig.press("n");  // the counter table in place of the menu
  rig.run();
  deliver_flags(rig, 202, 0x0800);  // the built-in test acknowledged: its page
  std::vector<std::string> page;
  for (int row = 1; row <= 41; ++row) page.push_back(rig.text(row, 61, 20));
  deliver(rig, navigation_frame(0));
  deliver(rig, TestFrame(150, 1));
  rig.run();
  for (int row = 1; row <= 41; ++row)
    EXPECT_EQ(rig.text(row, 61, 20), page[static_cast<size_t>(row - 1)]) << "row " << row << "\n"
                                                                       << rig.dump();
}
