// Playback through the rig: a capture file fed back through the decoders, its start and end,
// Q, pacing, single steps and stepping back, with real files in the rig's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binproto/frame_send.h"
#include "counters/counter_lists.h"
#include "host/shared_file.h"
#include "rig/frames.h"
#include "rig/rig.h"
#include "shell/playback_commands.h"

namespace {

// A navigation message 1000 of 49 data words whose time tag marks it on the screen.
std::vector<uint8_t> nav_frame(uint32_t tag) {
  return tagged_frame(1000, tag, std::vector<uint16_t>(47, 0));
}

std::vector<uint8_t> frames(std::initializer_list<uint32_t> tags) {
  std::vector<uint8_t> bytes;
  for (uint32_t t : tags) {
    auto f = nav_frame(t);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

std::string as_text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct PlaybackRig : Rig {
  explicit PlaybackRig(std::vector<std::string> args = {}) {
    start(std::move(args));
    run();  // the GPS port opens on the first pass
  }
  void play(std::string_view name) {
    press("r");
    answer(name);
    run();
  }
  void play_bytes(const std::vector<uint8_t>& bytes) {
    write_file("cap.dat", as_text(bytes));
    play("cap.dat");
  }
  // One key, then the passes it sets going (keys are taken one per pass).
  void key(std::string_view name) {
    press(name);
    run();
  }
  std::string time_tag() { return text(6, 36, 8); }
  std::string prompt() { return text(43, 1, 60); }
  uint32_t talvex(int number) { return *talvex_counter(v.display, number); }
  // The data screen left of the menu area, where the decoders write.
  std::string data_screen() {
    std::string s;
    for (int r = 1; r <= 39; ++r) s += text(r, 1, 60) + "\n";
    return s;
  }
};

std::string padded(std::string s, size_t n = 60) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

TEST(Playback, CaptureFilePlaysThroughTheSameDecodersAsLiveData) {
  const std::vector<uint8_t> stream = frames({11, 12, 13});
  PlaybackRig live;
  live.feed_gps(stream);
  live.run();
  ASSERT_EQ(live.talvex(1000), 3u);

  PlaybackRig rig;
  // Live data that stops on a lone sync byte must not swallow the file's first frame.
  std::vector<uint8_t> before = frames({99});
  before.push_back(0xFF);
  rig.feed_gps(before);
  rig.run();
  rig.play_bytes(stream);
  EXPECT_EQ(rig.prompt(), padded("GPS DATA PLAYBACK FILE IS cap.dat"));
  EXPECT_TRUE(rig.v.shell.playback);
  EXPECT_TRUE(rig.v.shell.pause);  // the operator starts it
  EXPECT_FALSE(rig.v.serial.gps.open);
  EXPECT_FALSE(rig.v.serial.rtcm.open);
  EXPECT_EQ(rig.talvex(1000), 0u);  // counters cleared at the start
  EXPECT_FALSE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(16, 61, 19), " X XTRACT F FILTER ");
  EXPECT_EQ(rig.text(1, 62, 5), "DTIME");

  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.talvex(1000), 3u);
  EXPECT_EQ(rig.data_screen(), live.data_screen()) << rig.dump();
  EXPECT_EQ(rig.text(3, 62, 17), "1000            3");
}

TEST(Playback, EmptyFileEndsAtOnceLiveAndPaused) {
  PlaybackRig rig;
  rig.v.serial.rtcm.com = 2;  // a correction port too
  rig.run();
  ASSERT_TRUE(rig.v.serial.rtcm.open);
  rig.v.shell.step_mode = true;
  rig.write_file("empty.dat", "");
  rig.play("empty.dat");
  int bells = rig.screen.bell_count();
  double slept = rig.clock.slept();
  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.prompt(), padded("CLOSING GPS PLAYBACK FILE empty.dat"));
  EXPECT_EQ(rig.screen.bell_count(), bells + 2);
  EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 1.0);
  EXPECT_FALSE(rig.v.shell.playback);
  EXPECT_FALSE(rig.v.shell.playback_file_open);
  EXPECT_EQ(rig.v.shell.capture_file, nullptr);
  EXPECT_TRUE(rig.v.shell.pause);
  EXPECT_FALSE(rig.v.shell.step_mode);

  // Resuming goes live again: both ports reopen and received frames are decoded.
  int opens = rig.serial.open_count(PortSlot::Gps);
  rig.press("p");
  rig.run();
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), opens + 1);
  EXPECT_TRUE(rig.v.serial.rtcm.open);
  rig.feed_gps(frames({5}));
  rig.run();
  EXPECT_EQ(rig.time_tag(), "       5");
}

TEST(Playback, ByteCountShowsTheWholeFileWhenItEnds) {
  PlaybackRig rig;
  std::vector<uint8_t> stream = frames({1});
  stream.resize(stream.size() + 7, 0);  // bytes after the last frame
  rig.play_bytes(stream);
  rig.key("p");
  EXPECT_EQ(rig.text(42, 63, 10), "BYTES: " + std::to_string(stream.size()));
}

TEST(Playback, QEndsThePlaybackAndASecondQQuits) {
  PlaybackRig rig;
  rig.play_bytes(frames({1, 2}));
  rig.press(".");
  rig.run();
  int bells = rig.screen.bell_count();
  rig.press("q");
  rig.run();
  EXPECT_FALSE(rig.v.shell.quit);
  EXPECT_FALSE(rig.v.shell.playback);
  EXPECT_EQ(rig.v.shell.capture_file, nullptr);
  EXPECT_EQ(rig.screen.bell_count(), bells + 2);
  // Pause and step mode are kept: the port reopens once the operator resumes.
  EXPECT_TRUE(rig.v.shell.pause);
  EXPECT_TRUE(rig.v.shell.step_mode);
  EXPECT_FALSE(rig.v.serial.gps.open);

  rig.press("q");
  rig.run();
  EXPECT_TRUE(rig.v.shell.quit);
}

TEST(Playback, FileThatCannotBeOpenedChangesNothing) {
  PlaybackRig rig({"-Rrec.dat"});
  int bells = rig.screen.bell_count();
  rig.play("missing.dat");
  EXPECT_EQ(rig.prompt(), padded("COULDN'T OPEN FILE missing.dat!"));
  EXPECT_EQ(rig.screen.bell_count(), bells);
  EXPECT_FALSE(rig.v.shell.playback);
  EXPECT_TRUE(rig.v.shell.recording);
  EXPECT_NE(rig.v.shell.capture_file, nullptr);
  EXPECT_TRUE(rig.v.serial.gps.open);
}

TEST(Playback, AFileStillBeingRecordedIsRefusedWithTheReason) {
  // Recorded by this program, and by another one holding the file the same way.
  PlaybackRig rig({"-Rrec.dat"});
  rig.write_file("other.dat", as_text(frames({7})));
  std::FILE* other = open_shared(rig.dir, "other.dat", ShareMode::AppendDenyWrite);
  ASSERT_NE(other, nullptr);
  for (const char* name : {"rec.dat", "other.dat"}) {
    rig.play(name);
    EXPECT_EQ(rig.prompt(), padded(std::string("FILE ") + name + " IS BEING RECORDED"));
    EXPECT_FALSE(rig.v.shell.playback);
    EXPECT_TRUE(rig.v.shell.recording);
  }
  std::fclose(other);
  rig.play("other.dat");
  EXPECT_TRUE(rig.v.shell.playback);
}

TEST(Playback, StartEndsTheRecordingAndOffersTheLastNameAgain) {
  PlaybackRig rig({"-Rrec.dat"});
  rig.write_file("cap.dat", as_text(frames({7})));
  rig.play("cap.dat");
  EXPECT_FALSE(rig.v.shell.recording);
  EXPECT_TRUE(rig.v.shell.playback);

  rig.press("q");
  rig.run();
  // Enter alone takes the previous name.
  rig.press("r");
  rig.press_in_prompt("Enter");
  rig.run();
  EXPECT_EQ(rig.prompt(), padded("GPS DATA PLAYBACK FILE IS cap.dat"));
  EXPECT_TRUE(rig.v.shell.playback);
}

// What the recording keeps: received and sent bytes in the order handled, played back to the
// same data screen.
TEST(Playback, RecordedSessionPlaysBackToTheSameScreen) {
  PlaybackRig live({"-Rsession.dat"});
  const std::vector<uint8_t> first = frames({21, 22});
  live.feed_gps(first);
  live.run();
  begin_binary_frame(live.v, 1303, 8);
  send_binary_message(live.v);
  const std::vector<uint8_t> sent = live.take_sent_gps();
  const std::vector<uint8_t> last = frames({23});
  live.feed_gps(last);
  live.run();
  std::string live_screen = live.data_screen();
  // A playback ends the recording; the recorded file can be played once it is closed.
  live.write_file("empty.dat", "");
  live.play("empty.dat");
  ASSERT_FALSE(live.v.shell.recording);

  std::vector<uint8_t> expected = first;
  expected.insert(expected.end(), sent.begin(), sent.end());
  expected.insert(expected.end(), last.begin(), last.end());
  EXPECT_EQ(live.read_file("session.dat"), as_text(expected));

  live.play("session.dat");
  live.press("p");
  live.run();
  EXPECT_EQ(live.talvex(1000), 3u);
  EXPECT_EQ(live.data_screen(), live_screen);
}

TEST(Playback, EachFrameWaitsTheDelayLiveAndPlayedBack) {
  PlaybackRig rig;
  double slept = rig.clock.slept();
  rig.feed_gps(frames({1, 2}));
  rig.run();
  EXPECT_NEAR(rig.clock.slept() - slept, 2 * 0.025, 0.003);

  rig.play_bytes(frames({3, 4, 5}));
  slept = rig.clock.slept();
  rig.press("p");
  rig.run();
  EXPECT_NEAR(rig.clock.slept() - slept, 3 * 0.025 + 1.0, 0.003);  // and 1 s at the end
}

TEST(Playback, SpeedKeysDoubleAndHalveTheDelay) {
  struct Case {
    const char* key;
    int presses;
    float delay;
  };
  for (const Case& c : {Case{"-", 5, 0.8f}, Case{"=", 2, 0.00625f}, Case{"-", 1, 0.05f}}) {
    PlaybackRig rig;
    for (int i = 0; i < c.presses; ++i) rig.press(c.key);
    rig.run();
    EXPECT_FLOAT_EQ(rig.v.shell.inter_message_delay, c.delay) << c.key << " x" << c.presses;
  }
}

TEST(Playback, DotStepsFrameByFrame) {
  PlaybackRig rig;
  const std::vector<uint8_t> stream = frames({31, 32, 33});
  const long frame_size = static_cast<long>(nav_frame(0).size());
  rig.play_bytes(stream);
  for (uint32_t tag = 31; tag <= 33; ++tag) {
    rig.press(".");
    rig.run();
    EXPECT_EQ(rig.time_tag(), "      " + std::to_string(tag));
    EXPECT_TRUE(rig.v.shell.pause);
    EXPECT_EQ(rig.talvex(1000), tag - 30);
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "BYTES: %ld", frame_size * (tag - 30));
    EXPECT_EQ(rig.text(42, 63, static_cast<int>(std::string(bytes).size())), bytes);
  }
  EXPECT_TRUE(rig.v.shell.playback);  // the end of the file is reached only by the next step
}

TEST(Playback, CommaShowsTheLastFrameAgainThenEarlierOnes) {
  PlaybackRig rig;
  rig.play_bytes(frames({41, 42, 43, 44}));
  for (int i = 0; i < 4; ++i) rig.key(".");
  ASSERT_EQ(rig.time_tag(), "      44");
  for (const char* tag : {"      44", "      43", "      42"}) {
    rig.key(",");
    EXPECT_EQ(rig.time_tag(), tag);
    EXPECT_TRUE(rig.v.shell.pause);
    EXPECT_TRUE(rig.v.shell.step_mode);
  }
  // Forward again from there.
  rig.press(".");
  rig.run();
  EXPECT_EQ(rig.time_tag(), "      43");
}

TEST(Playback, CommaRightAfterTheStartOnlyUnpauses) {
  PlaybackRig rig;
  rig.play_bytes(frames({51, 52}));
  rig.press(",");
  rig.run();
  // Not repositioned: the loop ran from the file's start to the end of the first frame.
  EXPECT_EQ(rig.time_tag(), "      51");
  EXPECT_TRUE(rig.v.shell.pause);
  EXPECT_EQ(rig.talvex(1000), 1u);
}

TEST(Playback, StepBackStopsAtTheFirstFrameAndTheByteCountFollows) {
  PlaybackRig rig;
  rig.play_bytes(frames({81, 82, 83, 84, 85, 86, 87, 88, 89, 90}));
  const size_t frame_size = nav_frame(0).size();
  ASSERT_EQ(frame_size, 110u);  // so that ten frames end at 1100 and nine at 990
  for (int i = 0; i < 10; ++i) rig.key(".");
  ASSERT_EQ(rig.time_tag(), "      90");
  // Each count is written over the whole field: no digit of a longer one is left behind.
  for (uint32_t tag = 90; tag >= 81; --tag) {
    rig.key(",");
    EXPECT_EQ(rig.time_tag(), "      " + std::to_string(tag));
    EXPECT_EQ(rig.text(42, 63, 16), padded("BYTES: " + std::to_string((tag - 80) * frame_size), 16));
  }
  // Past the first frame: the start of the file is as far as it goes.
  for (int i = 0; i < 2; ++i) {
    rig.key(",");
    EXPECT_EQ(rig.time_tag(), "      81");
    EXPECT_EQ(rig.text(42, 63, 16), padded("BYTES: 110", 16));
  }
  rig.key(".");
  EXPECT_EQ(rig.time_tag(), "      82");
  rig.key(",");
  EXPECT_EQ(rig.time_tag(), "      82");
  EXPECT_TRUE(rig.v.shell.playback);
}

TEST(Playback, CommaOutsidePlaybackNeverRepositionsARecording) {
  PlaybackRig rig({"-Rrec.dat"});
  rig.feed_gps(frames({61, 62}));
  rig.run();
  long before = std::ftell(rig.v.shell.capture_file);
  rig.v.shell.pause = true;
  rig.press(",");
  rig.run();
  EXPECT_FALSE(rig.v.shell.pause);
  EXPECT_TRUE(rig.v.shell.step_mode);
  EXPECT_EQ(std::ftell(rig.v.shell.capture_file), before);
}

TEST(Playback, StepBackStartsTheCollectorAfresh) {
  // As if P had stopped the loop inside a frame, or just after a sync byte between frames.
  for (bool in_frame : {true, false}) {
    PlaybackRig rig;
    rig.play_bytes(frames({71, 72}));
    rig.key(".");
    rig.key(".");
    rig.v.bin.in_frame = in_frame;
    rig.v.bin.byte_count = in_frame ? 20 : 0;
    rig.v.bin.sync_armed = !in_frame;
    rig.key(",");
    EXPECT_EQ(rig.talvex(1000), 3u) << in_frame;  // the last frame decoded again
    EXPECT_TRUE(rig.v.shell.playback) << in_frame;
    EXPECT_EQ(rig.v.display.hcsum + rig.v.display.dcsum, 0u) << in_frame;
  }
}

TEST(Playback, DamagedCaptureDecodesAsTheSameBytesArrivingLive) {
  // Good frames between noise, a frame cut short, one with a bad data checksum, one whose word
  // count overflows the buffer, and sync bytes split across the file's read blocks.
  std::vector<uint8_t> stream;
  uint32_t tag = 1;
  uint32_t seed = 5;
  auto noise = [&](size_t n) {
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      stream.push_back(static_cast<uint8_t>(seed >> 16));
    }
  };
  while (stream.size() < 150000) {
    auto good = frames({tag, tag + 1});
    tag += 2;
    stream.insert(stream.end(), good.begin(), good.end());
    if (tag % 50 < 4) {
      auto huge = encode_binary_frame(1000, 0x0700, std::vector<uint16_t>(600, 7));
      stream.insert(stream.end(), huge.begin(), huge.end());
    }
    noise(seed % 7);
    auto cut = nav_frame(tag++);
    stream.insert(stream.end(), cut.begin(), cut.begin() + static_cast<long>(cut.size() / 2));
    auto bad = nav_frame(tag++);
    bad[20] ^= 0x40;
    stream.insert(stream.end(), bad.begin(), bad.end());
    stream.push_back(0xFF);
  }
  PlaybackRig live;
  for (size_t at = 0; at < stream.size(); at += 4000) {
    size_t n = std::min<size_t>(4000, stream.size() - at);
    live.feed_gps(std::vector<uint8_t>(stream.begin() + static_cast<long>(at),
                                       stream.begin() + static_cast<long>(at + n)));
    live.run();
  }
  PlaybackRig played;
  played.play_bytes(stream);
  played.key("p");
  EXPECT_EQ(played.talvex(1000), live.talvex(1000));
  EXPECT_GT(live.talvex(1000), 300u);
  EXPECT_EQ(played.v.display.hcsum, live.v.display.hcsum);
  EXPECT_EQ(played.v.display.dcsum, live.v.display.dcsum);
  EXPECT_EQ(played.v.display.bufov, live.v.display.bufov);
  EXPECT_GT(live.v.display.dcsum, 0u);
  EXPECT_GT(live.v.display.bufov, 0u);
  EXPECT_EQ(played.time_tag(), live.time_tag());
}
