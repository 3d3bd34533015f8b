// Almanacs, flash images and frequency-standard data to and from the simulated receiver,
// through the keys, the screen, the bytes on the wire and the files written.
#include <gtest/gtest.h>

#include <algorithm>

#include "binproto/frame_checksum.h"
#include "counters/counter_lists.h"
#include "korvane/korvane_words.h"
#include "rig/file_size_limit.h"
#include "rig/frames.h"
#include "rig/rig.h"
#include "rig/test_frame.h"
#include "serial/uart.h"
#include "sim/frame_reader.h"
#include "sim/receiver_sim.h"

namespace {

std::vector<uint16_t> with_time_tag(uint32_t tag, std::span<const uint16_t> words) {
  std::vector<uint16_t> data{static_cast<uint16_t>(tag & 0xFFFF), static_cast<uint16_t>(tag >> 16)};
  data.insert(data.end(), words.begin(), words.end());
  return data;
}

std::vector<uint8_t> bytes_of(std::span<const uint16_t> words) {
  std::vector<uint8_t> b;
  for (uint16_t w : words) {
    b.push_back(static_cast<uint8_t>(w & 0xFF));
    b.push_back(static_cast<uint8_t>(w >> 8));
  }
  return b;
}

// KORVANE almanac header 105 announcing `records` records, and record 104 of a satellite.
std::vector<uint8_t> almanac_header(int records) {
  return TestFrame(105, Korvane105Words::kDataWords)
      .word(Korvane105Words::kRecords, records)
      .bytes();
}
std::vector<uint8_t> almanac_record(int satellite) {
  using W = Korvane104Words;
  return TestFrame(104, W::kDataWords).word(W::kValid, 1).word(W::kSatellite, satellite).bytes();
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The program with the simulated receiver on its GPS port. While a command holds the loop,
// every wait of the program is a moment in which the receiver reads what was sent and answers.
struct WithReceiver : ::testing::Test {
  void start(const char* protocol, SimOptions options = {}) {
    ASSERT_EQ(rig.start({protocol}), 0);
    rig.run();
    sim_power_on(sim, options);
    rig.presenter.on_wait = [this](double seconds) {
      bauds.push_back(rig.serial.settings(PortSlot::Gps).baud);
      ++waits;
      if (release_keys_after > 0 && waits >= release_keys_after) rig.keys.release_held();
      exchange(seconds);
    };
    exchange(1.0);
    rig.run();
    rig.take_sent_gps();
  }
  void exchange(double seconds) {
    std::vector<uint8_t> sent = rig.take_sent_gps();
    wire.insert(wire.end(), sent.begin(), sent.end());
    sim_receive(sim, sent);
    std::vector<uint8_t> out;
    sim_step_to(sim, sim.now + seconds, out);
    rig.clock.advance(seconds);
    rig.feed_gps(out);
  }
  // Runs the loop with the receiver for a few seconds.
  void settle(int seconds = 2) {
    for (int s = 0; s < seconds; ++s) {
      rig.run();
      exchange(1.0);
    }
    rig.run();
  }
  // The program's frames of one number on the wire.
  std::vector<ReadFrame> sent_frames(uint16_t number) {
    std::vector<uint8_t> all = wire;
    std::vector<uint8_t> rest = rig.take_sent_gps();
    all.insert(all.end(), rest.begin(), rest.end());
    std::vector<ReadFrame> out;
    for (const ReadFrame& f : read_all_frames(all))
      if (f.number == number) out.push_back(f);
    return out;
  }

  Rig rig;
  SimReceiver sim;
  std::vector<uint8_t> wire;  // every byte the program sent since start()
  std::vector<uint32_t> bauds;
  int waits = 0;
  int release_keys_after = 0;
};

}  // namespace

TEST_F(WithReceiver, TalvexAlmanacIsStoredAsOne1240AndLoadedBack) {
  start("-C1TB");
  rig.press("S-F8");
  settle();
  ASSERT_TRUE(rig.file_exists("ALMANAC.GPS")) << rig.dump();
  EXPECT_EQ(trimmed(rig.row(43)), "ALMANAC DATA FILE CLOSED");

  // The file: the 1040 the receiver sent, its almanac moved down under the 1240 header.
  std::vector<uint16_t> answer = frame_words(
      encode_binary_frame(1040, 0, with_time_tag(0, sim.files.almanac)));
  std::vector<uint16_t> expected(answer.begin(), answer.begin() + 423);
  expected[1] = 1240;
  expected[2] = 417;
  expected[3] = 0x0700;
  std::copy(sim.files.almanac.begin(), sim.files.almanac.end(), expected.begin() + 5);
  std::string file = rig.read_file("ALMANAC.GPS");
  ASSERT_EQ(file.size(), 846u);
  std::vector<uint8_t> want = bytes_of(expected);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 10, file.end()),
            std::vector<uint8_t>(want.begin() + 10, want.end()))
      << "words 6-423";
  EXPECT_EQ(file.substr(0, 8), std::string(want.begin(), want.begin() + 8));

  const auto loaded_almanac = sim.files.almanac;
  wire.clear();
  rig.press("S-F12");
  rig.type("a");
  settle();
  EXPECT_EQ(trimmed(rig.row(43)), "ALMANAC SENT") << rig.dump();
  std::vector<ReadFrame> sent = sent_frames(1240);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].flags, 0x0700);
  EXPECT_EQ(sent[0].data, std::vector<uint16_t>(loaded_almanac.begin(), loaded_almanac.end()));
  EXPECT_EQ(sim.files.almanacs_loaded, 1u);
}

TEST_F(WithReceiver, FrequencyParametersAndTableAreStoredAndLoadedBackToTheSameFrames) {
  start("-C1TB");
  const auto parameters = sim.files.parameters;
  const auto table = sim.files.table;
  for (const char* type : {"0", "1"}) {
    SCOPED_TRACE(type);
    rig.press("M-f");
    rig.answer(type);
    rig.answer("0");
    rig.press_in_prompt("Enter");  // the default file name
    settle();
  }
  std::string par = rig.read_file("frqdata.par");
  EXPECT_EQ(par.substr(0, 60), "FREQUENCY STANDARD PARAMETERS\nFILENAME       : frqdata.par\n\n");
  EXPECT_NE(par.find("C0             : 1.52587890625e-05\n"), std::string::npos) << par;
  std::string tbl = rig.read_file("frqdata.tbl");
  EXPECT_NE(tbl.find("LAST UPD WEEK : 1100    \n\n ENTRY   WEEK     PPM\n     0      0   -3.00\n"),
            std::string::npos)
      << tbl;
  EXPECT_EQ(trimmed(rig.row(43)), "STORING FREQUENCY STANDARD TABLE DATA IN FILE ... DONE");

  wire.clear();
  sim.files.parameters = {};
  sim.files.table = {};
  for (const char* type : {"0", "1"}) {
    rig.press("M-f");
    rig.answer(type);
    rig.answer("1");
    rig.press_in_prompt("Enter");
    settle();
  }
  EXPECT_EQ(trimmed(rig.row(43)), "LOADING FREQUENCY STANDARD TABLE DATA FROM FILE ... DONE");
  std::vector<ReadFrame> p = sent_frames(1310), t = sent_frames(1360);
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(p[0].data, std::vector<uint16_t>(parameters.begin(), parameters.end()));
  EXPECT_EQ(t[0].data, std::vector<uint16_t>(table.begin(), table.end()));
  EXPECT_EQ(sim.files.parameters, parameters);
  EXPECT_EQ(sim.files.table, table);
}

namespace {

// An image of `blocks` blocks of 2 x (4 + 5) bytes behind a few leading bytes.
std::string flash_image(uint8_t blocks) {
  std::string s = "\x01\x02\xFF\x98";
  s += std::string("\xFF\x99\x00\x00\x00", 5) + static_cast<char>(blocks) + std::string("\x00\x04\xA1\xA2\xA3\xA4", 6);
  for (uint8_t k = 1; k <= blocks; ++k) s += std::string(18, static_cast<char>(0x10 + k));
  return s;
}

}  // namespace

TEST_F(WithReceiver, SlowFlashUploadSendsTheBlocksAskedForAndResendsOnRequest) {
  SimOptions options;
  options.flash_resend_block = 2;
  start("-C1TB", options);
  const std::string image = flash_image(3);
  rig.write_file("img.xfb", image);
  rig.press("C-M-s");
  rig.answer("s");
  rig.answer("img.xfb");
  rig.run();

  EXPECT_EQ(trimmed(rig.row(42)), "MSG 1180: STATUS: UPLOAD COMPLETE") << rig.dump();
  const std::string blocks = image.substr(16);
  EXPECT_EQ(sim.files.flash.image, std::vector<uint8_t>(blocks.begin(), blocks.end()));
  // The init block, blocks 1 and 2, block 2 again, block 3.
  std::string sent(wire.begin(), wire.end());
  EXPECT_EQ(sent, image.substr(4, 12) + blocks.substr(0, 36) + blocks.substr(18, 36));
  ASSERT_FALSE(bauds.empty());
  for (uint32_t b : bauds) EXPECT_EQ(b, 38400u);
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
  EXPECT_EQ(rig.v.serial.gps.baud, 9600u);

  // A second upload numbers its blocks from 1 again.
  sim.files.flash = {};
  rig.press("C-M-s");
  rig.answer("s");
  rig.answer("img.xfb");
  rig.run();
  EXPECT_EQ(sim.files.flash.received, 3);
}

TEST_F(WithReceiver, FlashUploadEndsAtItsSpeedRestoredWhenTheReceiverOrTheOperatorStops) {
  SimOptions options;
  options.flash_abandon_block = 1;
  start("-C1TB", options);
  rig.write_file("img.xfb", flash_image(3));
  rig.press("C-M-s");
  rig.answer("s");
  rig.answer("img.xfb");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), "NO ANSWER FROM RECEIVER!") << rig.dump();
  EXPECT_EQ(sim.files.flash.received, 1);
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);

  sim_power_on(sim, options);
  release_keys_after = waits + 5;
  rig.press("C-M-s");
  rig.answer("s");
  rig.answer("img.xfb");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), "USER TERMINATED SEND!") << rig.dump();
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
}

TEST_F(WithReceiver, FlashUploadOnALineThatCannotRunItsSpeedAsksNothing) {
  start("-C1TB");
  rig.serial.max_speed = 19200;
  rig.press("C-M-s");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), "COULDN'T CHANGE BAUD RATE!") << rig.dump();
  EXPECT_EQ(rig.v.serial.gps.baud, 9600u);
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
  EXPECT_TRUE(rig.take_sent_gps().empty());
}

TEST_F(WithReceiver, FastFlashUploadStreamsTheFileAtTheUploadSpeed) {
  start("-C1TB");
  rig.write_file("raw.bin", std::string("\x00\x01\x02", 3));
  rig.press("C-M-s");
  rig.press_in_prompt("Enter");  // F
  rig.answer("raw.bin");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), "FILE SENT") << rig.dump();
  EXPECT_EQ(rig.take_sent_gps(), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 3) << "start, 38,400 baud, back";
}

// Every file the operator names is outside input: a bad one is refused on the prompt line and
// nothing of it is sent.
TEST_F(WithReceiver, BadFilesAreRefusedAndNothingIsSent) {
  start("-C1TB");
  std::string almanac(846, '\0');
  std::string table = "FREQUENCY STANDARD TABLE DATA\nFILENAME : t\n\nSEQ NUMBER : 1\n";
  struct Case {
    const char* what;
    std::vector<const char*> keys;  // the command key, then the answers
    std::string file;
    int row;
    const char* refusal;
  };
  const Case cases[] = {
      {"almanac short", {"S-F12", "=o", "bad.gps"}, almanac.substr(0, 500), 43,
       "ALMANAC FILE TOO SHORT: 500 OF 846 BYTES!"},
      {"almanac garbled", {"S-F12", "=o", "bad.gps"}, almanac, 43,
       "ALMANAC FILE HOLDS NO MESSAGE 1240!"},
      {"almanac missing", {"S-F12", "=o", "none.gps"}, "", 43, "COULDN'T OPEN ALMANAC FILE!"},
      {"table cut", {"M-f", "1", "1", "bad.tbl"}, table, 43,
       "BAD TABLE FILE: FREQ OFFSET NOT FOUND!"},
      {"parameters oversized", {"M-f", "0", "1", "bad.par"}, std::string(70000, ' '), 43,
       "BAD PARAMETER FILE: TOO LONG!"},
      {"image without init block", {"C-M-s", "s", "bad.xfb"}, std::string(300, '\xFF'), 42,
       "EOF FOUND!"},
      {"image short", {"C-M-s", "s", "bad.xfb"}, flash_image(3).substr(0, 40), 42,
       "IMAGE HOLDS 1 OF ITS 3 BLOCKS!"},
      {"no image name", {"C-M-s", "s", ""}, "", 42, " IS NOT A VALID ENTRY!"},
      {"data type 2", {"M-f", "2"}, "", 43, "2 IS NOT A VALID ENTRY!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.file.empty()) rig.write_file(std::string(c.keys.back()), c.file);
    wire.clear();
    rig.press(c.keys[0]);
    for (size_t i = 1; i < c.keys.size(); ++i) {
      std::string k = c.keys[i];
      if (k == "=o")
        rig.type("o");  // OTHER at "SELECT FILE -> "
      else
        rig.answer(k);
    }
    rig.run();
    EXPECT_EQ(trimmed(rig.row(c.row)), c.refusal) << rig.dump();
    for (int n : {1240, 1310, 1360}) EXPECT_TRUE(sent_frames(static_cast<uint16_t>(n)).empty()) << n;
    EXPECT_TRUE(sim.files.flash.init.empty());
    EXPECT_EQ(rig.serial.settings(PortSlot::Gps).baud, 9600u);
  }
}

namespace {

// The KORVANE record the store builds of a message 104: a message 205 with 1, the count
// announced, its sequence number and words 13-46 of the 104, checks in the low bytes.
std::vector<uint8_t> korvane_record(const ReadFrame& m104, uint16_t announced, uint16_t sequence) {
  std::vector<uint16_t> w{0x81FF, 205, 37, 0x1000, 0, 1, announced, sequence};
  for (int word = 13; word <= 46; ++word) w.push_back(m104.data[static_cast<size_t>(word - 6)]);
  unsigned sum = 0;
  for (int i = 0; i < 4; ++i) sum += w[static_cast<size_t>(i)];
  w[4] = static_cast<uint16_t>((0u - sum) & 0xFF);
  sum = 0;
  for (size_t i = 5; i < w.size(); ++i) sum += w[i];
  w.push_back(static_cast<uint16_t>((0u - sum) & 0xFF));
  return bytes_of(w);
}

}  // namespace

TEST_F(WithReceiver, KorvaneAlmanacIsStoredRecordByRecordAndLoadedBackAtItsRate) {
  SimOptions options;
  options.family = SimFamily::Korvane;
  start("-C1KB", options);
  std::vector<uint8_t> from_receiver;
  rig.presenter.on_wait = nullptr;
  rig.press("S-F8");
  for (int s = 0; s < 4; ++s) {
    rig.run();
    std::vector<uint8_t> sent = rig.take_sent_gps();
    wire.insert(wire.end(), sent.begin(), sent.end());
    sim_receive(sim, sent);
    std::vector<uint8_t> out;
    sim_step_to(sim, sim.now + 1.0, out);
    rig.clock.advance(1.0);
    from_receiver.insert(from_receiver.end(), out.begin(), out.end());
    rig.feed_gps(out);
  }
  std::vector<uint8_t> expected;
  uint16_t sequence = 0;
  for (const ReadFrame& f : read_all_frames(from_receiver))
    if (f.number == 104) {
      auto r = korvane_record(f, static_cast<uint16_t>(sim.sky.count), ++sequence);
      expected.insert(expected.end(), r.begin(), r.end());
    }
  ASSERT_GE(sim.sky.count, 8);
  ASSERT_EQ(sequence, sim.sky.count);
  std::string file = rig.read_file("ALMANAC.GPS");
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), expected);

  // Back to the receiver: rate 0 is refused, rate 4 sends a record on each acknowledgement.
  wire.clear();
  rig.press("S-F12");
  rig.type("a");
  rig.answer("0");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(43)), "ALMANAC UPLOAD RATE MUST BE 1-4 HZ!");
  EXPECT_TRUE(sent_frames(205).empty());

  rig.press("S-F12");
  rig.type("a");
  rig.answer("4");
  // The receiver answers at once, so that only the pacing spaces the records.
  const double slept_before = rig.clock.slept();
  for (int i = 0; i < sim.sky.count + 2; ++i) {
    rig.run();
    exchange(0.0);
  }
  std::vector<ReadFrame> sent = sent_frames(205);
  ASSERT_EQ(static_cast<int>(sent.size()), sim.sky.count);
  for (size_t i = 0; i < sent.size(); ++i) {
    std::vector<uint8_t> rec = bytes_of(sent[i].data);
    EXPECT_TRUE(std::equal(rec.begin(), rec.end(), expected.begin() + static_cast<long>(86 * i + 10)))
        << "record " << i + 1;
  }
  char last[64];
  std::snprintf(last, sizeof last, "ALMANAC FOR SV #%2d  SENT %2d OF %2d",
                sim.sky.sats[static_cast<size_t>(sim.sky.count - 1)].prn, sim.sky.count,
                sim.sky.count);
  EXPECT_EQ(trimmed(rig.row(43)), last);
  // 5 ticks (about 0.27 s) between records at 4 a second: floor(18.2 / 4 + 0.5), no more (the
  // acknowledgement of the last record is paced too, before the upload ends).
  EXPECT_GE(rig.clock.slept() - slept_before, (sim.sky.count - 1) * 4.5 / 18.2);
  EXPECT_LE(rig.clock.slept() - slept_before, sim.sky.count * 5.5 / 18.2);
}

// A receiver that announces more records than the store holds: the first 46 are kept and
// written, nothing past the store, and the file loads back as a whole almanac.
TEST(KorvaneAlmanacStore, KeepsTheFirst46OfMoreAnnouncedAndTheFileLoads) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1KB"}), 0);
  rig.run();
  consume_bytes(rig, almanac_header(50));
  for (int sv = 1; sv <= 50; ++sv) consume_bytes(rig, almanac_record(sv));
  std::string file = rig.read_file("ALMANAC.GPS");
  ASSERT_EQ(file.size(), 46u * 86u);
  EXPECT_EQ(static_cast<uint8_t>(file[45 * 86 + 16]), 46) << "the last record is satellite 46";

  rig.take_sent_gps();
  rig.press("S-F12");
  rig.type("a");
  rig.answer("1");
  rig.run();
  EXPECT_EQ(trimmed(rig.row(43)), "ALMANAC FOR SV # 1  SENT  1 OF 50");
  EXPECT_EQ(read_all_frames(rig.take_sent_gps()).size(), 1u);
}

// Statuses fed by hand: a resend asked for before any block has nothing to send again, an
// unknown status is shown by its name, and status 6 ends the upload with blocks left.
TEST(FlashUploadStatuses, ResendBeforeAnyBlockSendsNothingAndCompleteEndsAtOnce) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB"}), 0);
  rig.run();
  rig.write_file("img.xfb", flash_image(3));
  std::vector<std::vector<uint8_t>> statuses;
  for (uint16_t s : {uint16_t{5}, uint16_t{9}, uint16_t{6}}) statuses.push_back(encode_binary_frame(1180, 0, std::vector<uint16_t>{s}));
  std::vector<std::string> shown;
  rig.presenter.on_wait = [&](double seconds) {
    rig.clock.advance(seconds);
    std::string line = trimmed(rig.row(42));
    if (shown.empty() || shown.back() != line) shown.push_back(line);
    if (!statuses.empty() && rig.v.serial.gps.baud == 38400) {
      rig.feed_gps(statuses.front());
      statuses.erase(statuses.begin());
    }
  };
  rig.press("C-M-s");
  rig.answer("s");
  rig.answer("img.xfb");
  rig.run();
  std::string sent;
  for (uint8_t b : rig.take_sent_gps()) sent += static_cast<char>(b);
  EXPECT_EQ(sent, flash_image(3).substr(4, 12)) << "the init block only";
  EXPECT_NE(std::find(shown.begin(), shown.end(), "MSG 1180: STATUS: RESEND LAST BLOCK"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "MSG 1180: STATUS: UNKNOWN"), shown.end());
  EXPECT_EQ(trimmed(rig.row(42)), "MSG 1180: STATUS: UPLOAD COMPLETE");
  EXPECT_EQ(*talvex_counter(rig.v.display, 1180), 3u);
}

// A receiver that does not answer the almanac query, or stops in the middle of its records:
// the store is given up with a message, and the next one starts afresh.
TEST(AlmanacStoreWait, EndsWhenTheRecordsStopAndTheNextStoreStartsAfresh) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB"}), 0);
  rig.run();
  rig.press("S-F8");
  rig.run();
  EXPECT_EQ(*talvex_counter(rig.v.display, 1040), 1u);
  rig.clock.advance(9.0);
  rig.run();
  EXPECT_NE(trimmed(rig.row(43)), "NO ALMANAC FROM RECEIVER!");
  rig.clock.advance(1.5);
  rig.run();
  EXPECT_EQ(trimmed(rig.row(43)), "NO ALMANAC FROM RECEIVER!");

  Rig k;
  ASSERT_EQ(k.start({"-C1KB"}), 0);
  k.run();
  k.press("S-F8");
  k.run();
  consume_bytes(k, almanac_header(3));
  consume_bytes(k, almanac_record(7));
  k.clock.advance(11.0);
  k.run();
  EXPECT_EQ(trimmed(k.row(43)), "NO ALMANAC FROM RECEIVER!");
  EXPECT_FALSE(k.file_exists("ALMANAC.GPS"));

  consume_bytes(k, almanac_header(2));
  for (int sv : {8, 9}) consume_bytes(k, almanac_record(sv));
  std::string file = k.read_file("ALMANAC.GPS");
  ASSERT_EQ(file.size(), 2u * 86u);
  EXPECT_EQ(static_cast<uint8_t>(file[14]), 1) << "sequence 1 of the new store";
  EXPECT_EQ(static_cast<uint8_t>(file[16]), 8);
  k.clock.advance(11.0);
  k.run();
  EXPECT_NE(trimmed(k.row(43)), "NO ALMANAC FROM RECEIVER!") << "the store ended with its file";
}

// A store whose file the disk does not take whole is a failure, not a closed file.
TEST(AlmanacStoreWait, AFileTheDiskDoesNotTakeIsReportedAsAFailure) {
  Rig k;
  ASSERT_EQ(k.start({"-C1KB"}), 0);
  k.run();
  k.press("S-F8");
  k.run();
  consume_bytes(k, TestFrame(105, 1).word(6, 2).bytes());
  consume_bytes(k, TestFrame(104, 41).word(6, 1).word(13, 8).bytes());
  {
    FileSizeLimit full(100);  // the first of the two 86-byte records fits, the second does not
    consume_bytes(k, TestFrame(104, 41).word(6, 1).word(13, 9).bytes());
  }
  EXPECT_EQ(trimmed(k.row(43)), "COULDN'T WRITE ALMANAC DATA FILE!");
}

// A GPS port that is closed (as it is during a playback) is opened for the upload only.
TEST(FlashUploadPort, AClosedPortStaysClosedAfterTheUpload) {
  Rig rig;
  ASSERT_EQ(rig.start({"-C1TB"}), 0);
  rig.run();
  rig.v.shell.gps_open_request = false;
  close_gps_port(rig.v);
  rig.press("C-M-s");
  rig.press_in_prompt("Enter");
  rig.press_in_prompt("Esc");
  rig.run();
  EXPECT_EQ(rig.serial.open_count(PortSlot::Gps), 2) << "start, 38,400 baud";
  EXPECT_FALSE(rig.v.serial.gps.open);
  EXPECT_FALSE(rig.serial.answering(PortSlot::Gps));
  EXPECT_EQ(rig.v.serial.gps.baud, 9600u);
}
