// The file formats of the file tools read as outside input: what a good file gives, and the
// refusal every short, truncated, oversized or garbled file gets.
#include <gtest/gtest.h>

#include <random>

#include "binproto/frame_checksum.h"
#include "files/almanac_file.h"
#include "files/flash_conversation.h"
#include "files/flash_image.h"
#include "files/frequency_files.h"

namespace {

// Builds almanac files, flash images, a stream of flash status frames and frequency files in
// memory, passes them to the parsers and compares what comes back. For the file parsers an empty
// refusal means accepted, so tests of good input check it before they look at the contents. Bad
// inputs are mostly good ones damaged in one place, found by byte offset or text column, so a
// change of layout in a helper or writer moves those places too. Words in almanac files and frames
// go low byte first, as bytes_of writes them, while the counts in a flash image's init block go
// high byte first.
std::vector<uint8_t> bytes_of(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> b;
  for (uint16_t w : words) {
    b.push_back(static_cast<uint8_t>(w & 0xFF));
    b.push_back(static_cast<uint8_t>(w >> 8));
  }
  return b;
}

// A frame's words as written in an almanac file: header, data, and one word for the check.
std::vector<uint16_t> file_record(uint16_t number, uint16_t count, uint16_t fill) {
  std::vector<uint16_t> w{kFrameSync, number, count, 0x0700, 0};
  for (uint16_t i = 0; i < count; ++i) w.push_back(static_cast<uint16_t>(fill + i));
  w.push_back(0);
  return w;
}

// Record r, counted from 0, starts its data at r * 100. That is more than the 37 data words, so no
// value occurs in two records and a mixed-up record shows.
std::vector<uint8_t> korvane_file(int records) {
  std::vector<uint8_t> b;
  for (int r = 0; r < records; ++r) {
    auto rec = bytes_of(file_record(205, 37, static_cast<uint16_t>(r * 100)));
    b.insert(b.end(), rec.begin(), rec.end());
  }
  return b;
}

}  // namespace

TEST(AlmanacFile, TalvexRecordMovesTheQueriedAlmanacUnderThe1240Header) {
  std::vector<uint16_t> frame(425);
  // The value tells the position: received word k, counted from 1, holds 0x0FFF + k. Received
  // words 8 to 424 are the 417 data words of the new record, so words 6 and 7 drop out.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(0x1000 + i);
  auto record = talvex_almanac_record(frame);
  std::vector<uint16_t> w;
  // Joins the bytes low byte first, and takes them in pairs, so the record must have an even
  // length.
  for (size_t i = 0; i < record.size(); i += 2) w.push_back(static_cast<uint16_t>(record[i] | (record[i + 1] << 8)));
  ASSERT_EQ(w.size(), 423u);
  EXPECT_EQ(w[0], 0x81FF);
  EXPECT_EQ(w[1], 1240);
  EXPECT_EQ(w[2], 417);
  EXPECT_EQ(w[3], 0x0700);
  EXPECT_EQ(w[4], 0x1004);    // word 5 as received
  EXPECT_EQ(w[5], 0x1007);    // word 6 = received word 8
  EXPECT_EQ(w[421], 0x1000 + 423);  // word 422 = received word 424
  EXPECT_EQ(w[422], 0x1000 + 422);  // word 423: the received word 423, not used
}

TEST(AlmanacFile, GoodFilesGiveTheirFramesHeaderFirst) {
  AlmanacFrames t = parse_almanac_file(bytes_of(file_record(1240, 417, 7)), AlmanacForm::Talvex);
  ASSERT_EQ(t.refusal, "");
  ASSERT_EQ(t.frames.size(), 1u);
  // Five header words and 417 data words: the file's last word is left off. A Korvane frame,
  // below, keeps its last word and has all 43.
  EXPECT_EQ(t.frames[0].size(), 422u);
  EXPECT_EQ(t.frames[0][5], 7);

  AlmanacFrames k = parse_almanac_file(korvane_file(32), AlmanacForm::Korvane);
  ASSERT_EQ(k.refusal, "");
  ASSERT_EQ(k.frames.size(), 32u);
  EXPECT_EQ(k.frames[31].size(), 43u);
  EXPECT_EQ(k.frames[31][5], 3100);
}

TEST(AlmanacFile, RefusesFilesThatAreNotAWholeAlmanac) {
  auto talvex = bytes_of(file_record(1240, 417, 0));
  // Count 416 makes the record 844 bytes. Filling it up to 846 gets it past the length check, so
  // that only the wrong count is left to refuse.
  auto garbled_count = bytes_of(file_record(1240, 416, 0));
  garbled_count.resize(846, 0);
  auto truncated = korvane_file(3);
  // Two whole records and 40 bytes of the third.
  truncated.resize(86 * 2 + 40);
  auto second_bad = korvane_file(3);
  // Offset 86 skips record 1 and 2 more skip the sync word, which leaves the low byte of the
  // message number: 205 is 0xCD.
  second_bad[86 + 2] = 0xCE;  // record 2 is a message 206
  struct Case {
    const char* what;
    AlmanacForm form;
    std::vector<uint8_t> bytes;
    const char* refusal;
  };
  // The expected texts also fix the order of the checks. A Talvex file read as Korvane is 846
  // bytes, nine records of 86 and 72 bytes over, and is refused as truncated in record 10 although
  // its first header is wrong as well. The Korvane file is cut to 846 bytes so that its length
  // passes as Talvex and its header decides.
  const Case cases[] = {
      {"empty", AlmanacForm::Talvex, {}, "ALMANAC FILE IS EMPTY!\a"},
      {"short", AlmanacForm::Talvex, std::vector<uint8_t>(talvex.begin(), talvex.end() - 1),
       "ALMANAC FILE TOO SHORT: 845 OF 846 BYTES!\a"},
      {"long", AlmanacForm::Talvex, [&] { auto b = talvex; b.push_back(0); return b; }(),
       "ALMANAC FILE TOO LONG: NOT ONE MESSAGE 1240!\a"},
      {"other count", AlmanacForm::Talvex, garbled_count, "ALMANAC FILE HOLDS NO MESSAGE 1240!\a"},
      {"KORVANE file", AlmanacForm::Talvex,
       [] { auto b = korvane_file(10); b.resize(846); return b; }(),
       "ALMANAC FILE HOLDS NO MESSAGE 1240!\a"},
      {"TALVEX file", AlmanacForm::Korvane, talvex, "ALMANAC FILE TRUNCATED IN RECORD 10!\a"},
      {"truncated", AlmanacForm::Korvane, truncated, "ALMANAC FILE TRUNCATED IN RECORD 3!\a"},
      {"garbled record", AlmanacForm::Korvane, second_bad,
       "ALMANAC RECORD 2 IS NOT A MESSAGE 205!\a"},
      {"too many", AlmanacForm::Korvane, korvane_file(47),
       "ALMANAC FILE TOO LONG: MORE THAN 46 RECORDS!\a"},
      {"empty", AlmanacForm::Korvane, {}, "ALMANAC FILE IS EMPTY!\a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlmanacFrames got = parse_almanac_file(c.bytes, c.form);
    EXPECT_EQ(got.refusal, c.refusal);
    // Holds even when good records come before the bad one: a refused file gives no part of its
    // almanac.
    EXPECT_TRUE(got.frames.empty());
  }
  // A file is read only one record past the largest good one.
  EXPECT_EQ(almanac_file_limit(AlmanacForm::Korvane), 47u * 86u);
}

namespace {

// Writes the lead bytes, a 12-byte init block and then block_count blocks of 2 * (words + 5)
// bytes. The count stated in the init block and the number of blocks written are separate
// arguments. Block k is filled with the byte k, so a block read from the wrong offset shows.
std::vector<uint8_t> image(std::vector<uint8_t> lead, uint16_t blocks, uint16_t words,
                           size_t block_count) {
  std::vector<uint8_t> b = std::move(lead);
  std::vector<uint8_t> init{0xFF, 0x99, 0x01, 0x02, static_cast<uint8_t>(blocks >> 8),
                            static_cast<uint8_t>(blocks), static_cast<uint8_t>(words >> 8),
                            static_cast<uint8_t>(words), 0x11, 0x12, 0x13, 0x14};
  b.insert(b.end(), init.begin(), init.end());
  for (size_t k = 1; k <= block_count; ++k) b.insert(b.end(), 2u * (words + 5u), static_cast<uint8_t>(k));
  return b;
}

}  // namespace

TEST(FlashImage, FindsTheInitBlockAndItsBlocks) {
  FlashImage im;
  // The lead holds 0xFF and 0x99 but not side by side, so a search for either byte alone would
  // stop too early. The init block starts right after it, at offset 4.
  im.bytes = image({0x00, 0xFF, 0x98, 0x99}, 3, 100, 3);
  ASSERT_EQ(read_flash_image(im), "");
  EXPECT_EQ(im.init_offset, 4u);
  EXPECT_EQ(im.blocks, 3);
  EXPECT_EQ(im.block_words, 100);
  EXPECT_EQ(im.block_bytes(), 210u);
  EXPECT_EQ(im.init_block()[8], 0x11);
  EXPECT_EQ(im.block(2).size(), 210u);
  // Blocks are numbered from 1, so block(2) is the one filled with 2.
  EXPECT_EQ(im.block(2)[0], 2);
  EXPECT_EQ(im.block(3)[209], 3);
}

TEST(FlashImage, RefusesAnImageWithoutItsInitBlockOrItsBlocks) {
  // In the second case 0xFF is the last byte, so the search has to cope with a pair that has no
  // second half. The third keeps 11 of the init block's 12 bytes. In the last a block is 2 * (4 +
  // 5) = 18 bytes and the second has only 17, so one whole block counts.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* refusal;
  } cases[] = {
      {"empty", {}, "EOF FOUND!\a"},
      {"no pair", {0xFF, 0x98, 0x99, 0xFF}, "EOF FOUND!\a"},
      {"init block cut", [] { auto b = image({}, 1, 1, 1); b.resize(11); return b; }(),
       "EOF FOUND!\a"},
      {"a block short", [] { auto b = image({}, 2, 4, 2); b.pop_back(); return b; }(),
       "IMAGE HOLDS 1 OF ITS 2 BLOCKS!\a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlashImage im;
    im.bytes = c.bytes;
    EXPECT_EQ(read_flash_image(im), c.refusal);
  }
}

TEST(FlashConversation, CollectsStatusFramesAmongOtherBytesAndChecksThem) {
  auto status = [](uint16_t s) {
    std::vector<uint16_t> data{s};
    return encode_binary_frame(1180, 0, data);
  };
  // A sound frame with another message number: it must be passed over without a result.
  std::vector<uint8_t> stream = encode_binary_frame(1000, 0, std::vector<uint16_t>{1, 2});
  auto good = status(4);
  stream.insert(stream.end(), good.begin(), good.end());
  auto bad_header = status(5);
  // Bytes 8 and 9 are word 5, the header's check word, so the header itself stays as sent.
  bad_header[8] ^= 1;
  stream.insert(stream.end(), bad_header.begin(), bad_header.end());
  auto bad_data = status(6);
  // Byte 10 is the low byte of word 6, the status. The header still checks, so the error has to
  // come from the data checksum.
  bad_data[10] ^= 1;
  stream.insert(stream.end(), bad_data.begin(), bad_data.end());
  // A word count past the frame buffer is no frame: the search starts again.
  std::vector<uint8_t> huge{0xFF, 0x81, 0x9C, 0x04, 0xFF, 0x7F};
  // The count reads 0x7FFF, 32767 words. If it were accepted, the good frame that follows would be
  // swallowed as data and the fourth result would be lacking.
  stream.insert(stream.end(), huge.begin(), huge.end());
  auto last = status(6);
  stream.insert(stream.end(), last.begin(), last.end());

  FlashConversation c;
  std::vector<std::pair<FlashFrame, uint16_t>> got;
  for (uint8_t b : stream) {
    FlashFrame f = flash_take_byte(c, b);
    // Word 6, counted from 1, is the first after the five header words. It is read as soon as a
    // result appears, before the next byte goes into the same conversation.
    if (f != FlashFrame::None) got.emplace_back(f, flash_frame_word(c, 6));
  }
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], std::make_pair(FlashFrame::Good, uint16_t{4}));
  EXPECT_EQ(got[1].first, FlashFrame::HeaderChecksumError);
  EXPECT_EQ(got[2].first, FlashFrame::DataChecksumError);
  EXPECT_EQ(got[3], std::make_pair(FlashFrame::Good, uint16_t{6}));
  EXPECT_STREQ(flash_status_text(5), "RESEND LAST BLOCK");
  EXPECT_STREQ(flash_status_text(7), "UNKNOWN");
}

TEST(FrequencyFiles, WritesTheValuesScaled) {
  FrequencyParameters p{};
  // 8192 * 2^-29 = 2^-16 = 1.52587890625e-05.
  p[2] = 0x2000;                          // C0
  p[6] = static_cast<uint16_t>(-2345);    // TINF
  std::string par = format_parameters_file("frqdata.par", p);
  EXPECT_EQ(par.substr(0, 60), "FREQUENCY STANDARD PARAMETERS\nFILENAME       : frqdata.par\n\n");
  EXPECT_NE(par.find("\nC0             : 1.52587890625e-05\n"), std::string::npos) << par;
  EXPECT_NE(par.find("\nTINF           : -23.45  \n"), std::string::npos) << par;

  FrequencyTable t;
  // The high byte is a signed PPM code in steps of 0.15 and the low byte the week in steps of 4:
  // 0x0E = 14 gives 2.10 and 0x13 = 19 gives 76. In the next entry 0xF2 is -14, so -2.10.
  t.entries[0] = 0x0E13;
  t.entries[1] = 0xF213;
  std::string tbl = format_table_file("frqdata.tbl", t);
  EXPECT_NE(tbl.find("\n ENTRY   WEEK     PPM\n     0     76    2.10\n     1     76   -2.10\n"),
            std::string::npos)
      << tbl;
}

TEST(FrequencyFiles, StoredFilesLoadBackToTheSameWords) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(16);
  for (int round = 0; round < 200; ++round) {
    FrequencyParameters p;
    for (auto& w : p) w = static_cast<uint16_t>(rng());
    // The first two rounds use the two ends of the signed range, which random words would seldom
    // hit.
    if (round == 0) p.fill(0x8000);
    if (round == 1) p.fill(0x7FFF);
    ParametersRead pr = parse_parameters_file(format_parameters_file("x.par", p));
    ASSERT_EQ(pr.refusal, "");
    ASSERT_EQ(pr.words, p) << format_parameters_file("x.par", p);

    FrequencyTable t;
    for (auto& w : t.header) w = static_cast<uint16_t>(rng());
    for (auto& e : t.entries) e = static_cast<uint16_t>(rng());
    TableRead tr = parse_table_file(format_table_file("x.tbl", t));
    ASSERT_EQ(tr.refusal, "");
    ASSERT_EQ(tr.table.header, t.header);
    ASSERT_EQ(tr.table.entries, t.entries);
  }
}

namespace {

std::string table_text(const std::string& head, int lines, const std::string& line_5 = "") {
  std::string s = head +
                  "SEQ NUMBER    : 3\nFREQ OFFSET   : 0.30\nOFFSET VALID  : 1\n"
                  "OFFSET ERROR  : 0.004\nAGING RATE    : 0.0004\nLAST UPD WEEK : 900\n\n"
                  " ENTRY   WEEK     PPM\n";
  for (int i = 0; i < lines; ++i)
    s += (i == 5 && !line_5.empty()) ? line_5 : "  " + std::to_string(i) + "  8  0.15\n";
  return s;
}

const std::string kTableHead = "FREQUENCY STANDARD TABLE DATA\nFILENAME      : old.tbl\n\n";
const std::string kTableHeadWithTime =
    "FREQUENCY STANDARD TABLE DATA\nFILENAME      : old.tbl\nSET TIME      : 1234567\n";

}  // namespace

// Every item of both files once against its text, each with a value of its own, written and
// read: a scale wrong in both the writer and the reader passes a round trip but not this. The
// texts are worked out from the items' scales (C0 2^-29, C1 2^-35, C2 2^-41, C3 2^-47, TINF and
// TREF 0.01, S0 2^-18, U0 2^-29, U1 2^-35; FREQ OFFSET 0.15, OFFSET ERROR 0.002, AGING RATE
// 0.0002; the others as they are).
TEST(FrequencyFiles, EveryItemIsWrittenAndReadAtItsScale) {
  struct Item {
    // Only the bits count. Items written as unsigned are given by their 16-bit pattern, so -1
    // stands for the week 65535 below.
    int16_t raw;
    const char* line;
  };
  const Item kParameters[kParameterWords] = {
      {-7, "SEQ NUMBER     : -7      \n"},
      {static_cast<int16_t>(40000), "FREQ STD ISSUE : 40000\n"},
      {8192, "C0             : 1.52587890625e-05\n"},
      {-16384, "C1             : -4.76837158203125e-07\n"},
      {4096, "C2             : 1.86264514923096e-09\n"},
      {1024, "C3             : 7.27595761418343e-12\n"},
      {-2345, "TINF           : -23.45  \n"},
      {12, "D0             : 12\n"},
      {-3, "D1             : -3\n"},
      {1999, "TREF           : 19.99   \n"},
      {static_cast<int16_t>(65000), "T0             : 65000   \n"},
      {512, "S0             : 0.001953125\n"},
      {-32768, "U0             : -6.103515625e-05\n"},
      {2, "U1             : 5.82076609134674e-11\n"},
  };
  std::string par = "FREQUENCY STANDARD PARAMETERS\nFILENAME       : x.par\n\n";
  FrequencyParameters p{};
  for (size_t i = 0; i < p.size(); ++i) {
    p[i] = static_cast<uint16_t>(kParameters[i].raw);
    par += kParameters[i].line;
  }
  EXPECT_EQ(format_parameters_file("x.par", p), par);
  ParametersRead pr = parse_parameters_file(par);
  ASSERT_EQ(pr.refusal, "");
  // U1 shows why the reader cannot simply cut off the quotient's fraction: its text,
  // 5.82076609134674e-11, is 2^-34 rounded to 15 digits and lies just below it, so plain
  // truncation would give 1 where 2 is expected.
  EXPECT_EQ(pr.words, p);

  const Item kHeader[kTableHeaderWords] = {
      {-3, "SEQ NUMBER    : -3      \n"},
      {14, "FREQ OFFSET   : 2.10    \n"},
      {1, "OFFSET VALID  : 1       \n"},
      {-5, "OFFSET ERROR  : -0.010  \n"},
      {7, "AGING RATE    : 0.0014  \n"},
      {-1, "LAST UPD WEEK : 65535   \n"},
  };
  FrequencyTable t;
  std::string head = "FREQUENCY STANDARD TABLE DATA\nFILENAME      : x.tbl\n\n";
  for (size_t i = 0; i < t.header.size(); ++i) {
    t.header[i] = static_cast<uint16_t>(kHeader[i].raw);
    head += kHeader[i].line;
  }
  std::string tbl = format_table_file("x.tbl", t);
  EXPECT_EQ(tbl.substr(0, head.size()), head);
  std::string read = head + "\n ENTRY   WEEK     PPM\n";
  for (int i = 0; i < kTableEntries; ++i) read += std::to_string(i) + " 8 0.15\n";
  TableRead tr = parse_table_file(read);
  ASSERT_EQ(tr.refusal, "");
  EXPECT_EQ(tr.table.header, t.header);
}

TEST(FrequencyFiles, LoadsFilesWithAndWithoutTheSetTimeLine) {
  for (const std::string& head : {kTableHead, kTableHeadWithTime}) {
    TableRead r = parse_table_file(table_text(head, 256, "5 77 1.00\n"));
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.table.header[1], 2);     // 0.30 / 0.15
    EXPECT_EQ(r.table.header[3], 2);     // 0.004 / 0.002
    EXPECT_EQ(r.table.entries[5], (6 << 8) | 19);  // WEEK 77 / 4, PPM 1.00 / 0.15 truncated
    // PPM 0.15 / 0.15 = 1 goes into the high byte and week 8 / 4 = 2 into the low byte.
    EXPECT_EQ(r.table.entries[4], (1 << 8) | 2);
  }
  ParametersRead p = parse_parameters_file(
      "FREQUENCY STANDARD PARAMETERS\nFILENAME       : a.par\nSET TIME       : 99\n"
      "SEQ NUMBER     : -4\nFREQ STD ISSUE : 2\nC0 : 1.52587890625e-05\nC1 : 0\nC2 : 0\n"
      "C3 : 0\nTINF : 23.45\nD0 : 12\nD1 : -3\nTREF : 0.019\nT0 : 7\nS0 : 0\nU0 : 0\nU1 : 0\n");
  ASSERT_EQ(p.refusal, "");
  EXPECT_EQ(static_cast<int16_t>(p.words[0]), -4);
  EXPECT_EQ(p.words[2], 0x2000);
  EXPECT_EQ(p.words[6], 2345);
  EXPECT_EQ(static_cast<int16_t>(p.words[8]), -3);
  EXPECT_EQ(p.words[9], 1);  // 1.9 truncated towards zero
}

TEST(FrequencyFiles, RefusesFilesThatDoNotHoldEveryItem) {
  // With all words 0 the values are written as 0, or 0.00 for TINF. Names are padded so that a
  // value starts 17 characters after its name; the cases below put their bad values there.
  std::string par = format_parameters_file("p.par", FrequencyParameters{});
  // Limits are tried one step outside. A week of 1024 needs code 256, past a byte; 19.20 PPM is
  // code 128 and -19.35 is code -129, just outside a signed byte. T0 is unsigned, so -1 and 65536
  // fail, while SEQ NUMBER is signed and fails at 32768 and -32769. TINF 327.68 would be the word
  // 32768.
  const struct {
    const char* what;
    bool table;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"empty", false, "", "BAD PARAMETER FILE: NO PARAMETERS HEADER!\a"},
      {"a table file", false, table_text(kTableHead, 256),
       "BAD PARAMETER FILE: NO PARAMETERS HEADER!\a"},
      {"cut after C2", false, par.substr(0, par.find("C3")), "BAD PARAMETER FILE: C3 NOT FOUND!\a"},
      {"garbled value", false, [&] { auto s = par; s.replace(s.find("TINF") + 17, 1, "x"); return s; }(),
       "BAD PARAMETER FILE: TINF NOT A NUMBER!\a"},
      {"C0 past its word", false,
       [&] { auto s = par; s.replace(s.find("C0") + 17, 1, "0.1"); return s; }(),
       "BAD PARAMETER FILE: C0 OUT OF RANGE!\a"},
      {"T0 negative", false, [&] { auto s = par; s.replace(s.find("T0") + 17, 1, "-1"); return s; }(),
       "BAD PARAMETER FILE: T0 OUT OF RANGE!\a"},
      // One past each end of a word's range.
      {"T0 65536", false, [&] { auto s = par; s.replace(s.find("T0") + 17, 1, "65536"); return s; }(),
       "BAD PARAMETER FILE: T0 OUT OF RANGE!\a"},
      {"SEQ NUMBER 32768", false,
       [&] { auto s = par; s.replace(s.find("SEQ NUMBER") + 17, 1, "32768"); return s; }(),
       "BAD PARAMETER FILE: SEQ NUMBER OUT OF RANGE!\a"},
      {"SEQ NUMBER -32769", false,
       [&] { auto s = par; s.replace(s.find("SEQ NUMBER") + 17, 1, "-32769"); return s; }(),
       "BAD PARAMETER FILE: SEQ NUMBER OUT OF RANGE!\a"},
      {"TINF 327.68", false,
       [&] { auto s = par; s.replace(s.find("TINF") + 17, 4, "327.68"); return s; }(),
       "BAD PARAMETER FILE: TINF OUT OF RANGE!\a"},
      {"trailing text", false, par + "MORE\n", "BAD PARAMETER FILE: TEXT AFTER U1!\a"},
      {"no lines", true, table_text(kTableHead, 0), "BAD TABLE FILE: TABLE LINE 1 NOT READ!\a"},
      {"truncated", true, table_text(kTableHead, 255), "BAD TABLE FILE: TABLE LINE 256 NOT READ!\a"},
      {"entry 256", true, table_text(kTableHead, 256, "256 4 0.15\n"),
       "BAD TABLE FILE: ENTRY NUMBER ON TABLE LINE 6 OUT OF RANGE!\a"},
      {"week past its code", true, table_text(kTableHead, 256, "5 1024 0.15\n"),
       "BAD TABLE FILE: ENTRY 5 OUT OF RANGE!\a"},
      {"ppm past its code", true, table_text(kTableHead, 256, "5 4 19.35\n"),
       "BAD TABLE FILE: ENTRY 5 OUT OF RANGE!\a"},
      {"ppm code 128", true, table_text(kTableHead, 256, "5 4 19.20\n"),
       "BAD TABLE FILE: ENTRY 5 OUT OF RANGE!\a"},
      {"ppm code -129", true, table_text(kTableHead, 256, "5 4 -19.35\n"),
       "BAD TABLE FILE: ENTRY 5 OUT OF RANGE!\a"},
      {"entry 4 twice, 5 left out", true, table_text(kTableHead, 256, "4 8 0.15\n"),
       "BAD TABLE FILE: ENTRY 4 GIVEN TWICE!\a"},
      {"not a number", true, table_text(kTableHead, 256, "5 4 nan\n"),
       "BAD TABLE FILE: TABLE LINE 6 NOT READ!\a"},
      {"no entry line", true, kTableHead + "SEQ NUMBER : 1\nFREQ OFFSET : 0\nOFFSET VALID : 0\n"
       "OFFSET ERROR : 0\nAGING RATE : 0\nLAST UPD WEEK : 0\n 0 0 0\n",
       "BAD TABLE FILE: NO ENTRY WEEK PPM LINE!\a"},
      {"longer", true, table_text(kTableHead, 257), "BAD TABLE FILE: TEXT AFTER ENTRY 255!\a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string refusal = c.table ? parse_table_file(c.text).refusal : parse_parameters_file(c.text).refusal;
    EXPECT_EQ(refusal, c.refusal);
  }
}
