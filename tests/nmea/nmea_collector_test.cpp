// Sentence assembly: the start and end of a sentence, its checksum, the echo, stray bytes
// between sentences and a runaway sentence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <random>
#include <span>
#include <string>

#include "nmea/nmea_collector.h"
#include "nmea/nmea_fields.h"
#include "nmea_test_sentences.h"

namespace {

// Feeds raw bytes to the sentence collector through an NmeaRig and checks what it dispatched,
// counted and echoed, then calls the field splitter and the number readers directly. The helper
// nmea() turns a body such as this one into a full sentence: '$', the body, '*', two upper-case
// hex digits and CR LF. The collector keeps its state between calls to feed(), which the overflow
// and reset tests rely on by feeding a sentence in parts. The table test takes a new rig for each
// case so that its counters start at zero.
const std::string kGga =
    "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

struct CollectorCase {
  const char* what;
  std::string bytes;
  uint32_t gga;    // sentences dispatched
  uint32_t ncsum;  // checksum errors
  uint32_t syner;  // sync errors
};

}  // namespace

TEST(NmeaCollector, TableOfSentences) {
  std::string upper = nmea(kGga);
  std::string lower = upper;
  // The last four bytes are the two checksum digits, CR and LF. The checksum of kGga is 4D, so
  // only its second digit changes, to 4d; a fixture whose digits were both decimal would leave
  // nothing to test.
  lower[lower.size() - 4] = static_cast<char>(std::tolower(lower[lower.size() - 4]));
  lower[lower.size() - 3] = static_cast<char>(std::tolower(lower[lower.size() - 3]));
  ASSERT_NE(lower, upper) << "the checksum of the fixture has a letter digit";
  std::string bad = upper;
  // Index 10 is the fourth digit of the time: 123520 becomes 123920 while the checksum stays 4D.
  bad[10] = '9';  // a changed field
  // The LF case shows how one sentence swallows the next: without CR it runs on to the CR LF of
  // the second copy. The two equal bodies cancel in the XOR and leave LF with '$', 0x0A ^ 0x24 =
  // 0x2E, which is not 4D, so there is one checksum error and no GGA.
  const CollectorCase cases[] = {
      {"good", upper, 1, 0, 0},
      {"bad checksum", bad, 0, 1, 0},
      {"lower-case hex digits", lower, 0, 1, 0},
      {"no '*' is not checked", "$" + kGga + "\r\n", 1, 0, 0},
      {"LF without CR is an ordinary byte", "$" + kGga + "\n" + upper, 0, 1, 0},
      {"spaces between sentences", upper + "   " + upper, 2, 0, 0},
      {"three stray letters count once", upper + "xyz" + upper, 2, 0, 1},
      {"an extra CR LF counts once", upper + "\r\n" + upper, 2, 0, 1},
      {"stray bytes before the first sentence", "junk" + upper, 1, 0, 0},
      {"a checksum error also ends a sentence", bad + "x" + upper, 1, 1, 1},
      {"'$' inside a sentence is an ordinary byte", "$GPGGA,1" + upper, 0, 1, 0},
  };
  for (const CollectorCase& c : cases) {
    NmeaRig rig;
    rig.feed(c.bytes);
    EXPECT_EQ(rig.count("GGA"), c.gga) << c.what;
    EXPECT_EQ(rig.count("NCSUM"), c.ncsum) << c.what;
    // A run of stray bytes after a finished sentence, accepted or rejected, counts as one sync
    // error however long it is. Spaces do not count, nor do bytes before the first sentence.
    EXPECT_EQ(rig.v.display.syner, c.syner) << c.what;
    EXPECT_FALSE(rig.v.nmea.collector.in_sentence) << c.what;
    EXPECT_EQ(rig.v.shell.overflow_count, 0u) << c.what;
  }
}

TEST(NmeaCollector, AcceptedSentenceIsEchoedAndRejectedOneKeepsThePreviousEcho) {
  NmeaRig rig;
  std::string good = nmea(kGga);
  rig.feed(good);
  EXPECT_EQ(rig.prompt(), ("$" + kGga + "*" + good.substr(good.size() - 4, 2)).append(79 - good.size() + 2, ' '));
  std::string bad = nmea("GPVTG,1,T,,M,2,N,3,K");
  bad[bad.size() - 3] ^= 1;
  rig.feed(bad);
  EXPECT_EQ(rig.prompt().substr(0, 7), "$GPGGA,");
  EXPECT_EQ(rig.count("VTG"), 0u);
  EXPECT_EQ(rig.screen.bell_count(), 0);
  // Control bytes and an over-long sentence: shown as blanks, cut at the prompt line's column
  // 78 so nothing scrolls and clearing the line blanks all of it.
  std::string row1 = rig.text(1, 1, 60);
  rig.feed(nmea("GPTXT,\a\b," + std::string(200, 'A')));
  EXPECT_EQ(rig.prompt(), "$GPTXT,  ," + std::string(68, 'A') + " ");
  EXPECT_EQ(rig.text(1, 1, 60), row1);
  EXPECT_EQ(rig.screen.bell_count(), 0);
}

TEST(NmeaCollector, RunawaySentenceOverflowsAtTheBufferEnd) {
  NmeaRig rig;
  // 1,024 bytes with the '$': the most that fits. The next byte drops the sentence, rings once and
  // raises the count.
  std::string runaway = "$" + std::string(1023, 'A');
  rig.feed(runaway);
  EXPECT_TRUE(rig.v.nmea.collector.in_sentence) << "the '$' and 1,023 bytes fit";
  EXPECT_EQ(rig.screen.bell_count(), 0);
  rig.feed("A");
  EXPECT_FALSE(rig.v.nmea.collector.in_sentence);
  EXPECT_EQ(rig.screen.bell_count(), 1);
  EXPECT_EQ(rig.prompt().substr(0, 51), "MESSAGE BUFFER OVERFLOWS 1, CHECK MESSAGE PROTOCOL!");
  // The rest of the runaway bytes are outside a sentence; the next sentence is taken.
  rig.feed("AAAA\r\n" + nmea(kGga));
  EXPECT_EQ(rig.count("GGA"), 1u);
  // The same 1,025 bytes again, after a good sentence: the count goes on from 1.
  rig.feed(runaway + "B");
  EXPECT_EQ(rig.prompt().substr(0, 27), "MESSAGE BUFFER OVERFLOWS 2,");
}

TEST(NmeaCollector, ResetForgetsAHalfSentence) {
  NmeaRig rig;
  rig.feed("$GPGGA,12");
  reset_nmea_collector(rig.v);
  // After the reset this tail is outside a sentence. Without it, "GPGGA,12,3" would be complete
  // with checksum 66 against the 77 given, and NCSUM would be 1.
  rig.feed(",3*77\r\n" + nmea(kGga));
  EXPECT_EQ(rig.count("GGA"), 1u);
  EXPECT_EQ(rig.count("NCSUM"), 0u);
}

TEST(NmeaFieldSplit, FieldsAsTheHandlersSeeThem) {
  struct SplitCase {
    const char* what;
    std::string text;
    int count;
    std::vector<std::string> fields;
  };
  const SplitCase cases[] = {
      {"empty", "", 0, {}},
      {"name only", "GPRMC*12", 1, {"GPRMC"}},
      {"empty fields", "GPGSA,A,,3*00", 4, {"GPGSA", "A", "", "3"}},
      {"no '*' keeps the last character", "PTQXRID,AB", 2, {"PTQXRID", "AB"}},
      {"a trailing comma leaves an empty field", "PTQXLOG,GGA,", 3, {"PTQXLOG", "GGA", ""}},
  };
  for (const SplitCase& c : cases) {
    // The splitter takes a writable buffer, which the const table entry cannot give.
    std::string text = c.text;
    NmeaFields f;
    EXPECT_EQ(split_nmea_fields(text.data(), static_cast<int>(text.size()), f), c.count) << c.what;
    for (size_t k = 0; k < c.fields.size(); ++k) EXPECT_STREQ(f[int(k)], c.fields[k].c_str()) << c.what;
    // The field after the last reads as an empty text, so a short sentence can be read by index
    // without checking the count first.
    EXPECT_STREQ(f[c.count], "") << c.what;
  }
  // More than 29 fields after the name: 0-29 are split, field 29 ends at its comma.
  std::string many = "N";
  for (int k = 1; k <= 35; ++k) many += "," + std::to_string(k);
  NmeaFields f;
  // The text has 36 fields, "N" and 1 to 35. The count stops at 30, and index 30 reads as empty
  // although the text goes on.
  EXPECT_EQ(split_nmea_fields(many.data(), static_cast<int>(many.size()), f), 30);
  EXPECT_STREQ(f[29], "29");
  EXPECT_STREQ(f[30], "");
}

// A decimal text read as strtod reads it, to the bit: random texts of every shape the
// receiver could send, and the values at the edges of rounding and range.
// Random texts of commas, stars, signs and digits at every length, split into one reused
// record, against the rule spelt out the plain way: fields end at each comma, a '*' ends the
// text, the limit of fields closed by a comma stops the split.
TEST(NmeaFieldSplit, RandomTextsSplitAsTheRuleSays) {
  std::mt19937 random(3);
  const char alphabet[] = ",,,**-+0123456789AZ";
  NmeaFields f;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (size_t n = random() % 70; n > 0; --n) text += alphabet[random() % (sizeof alphabet - 1)];
    if (random() % 4 == 0) text = std::string(random() % 9, ',') + text;
    const int limit = 1 + static_cast<int>(random() % 35);
    std::vector<std::string> expected;
    std::string field;
    bool open = !text.empty();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '*') break;
      if (text[i] != ',') {
        field += text[i];
        continue;
      }
      expected.push_back(field);
      field.clear();
      if (static_cast<int>(expected.size()) == std::min(limit, kNmeaMaxFields)) {
        open = false;
        break;
      }
      open = i + 1 < text.size();
      if (!open) expected.emplace_back();  // a trailing comma: an empty last field
    }
    if (open) expected.push_back(field);
    std::string copy = text;
    const int count = split_nmea_fields(copy.data(), static_cast<int>(copy.size()), f, limit);
    ASSERT_EQ(count, static_cast<int>(expected.size())) << text << " limit " << limit;
    for (int k = 0; k < count; ++k) EXPECT_EQ(std::string(f.view(k)), expected[size_t(k)]) << text;
    for (int k = count; k <= kNmeaMaxFields; ++k) EXPECT_STREQ(f[k], "") << text << " " << k;
  }
}

// A decimal text read as strtod reads it, to the bit: random texts of every shape the
// receiver could send, and the values at the edges of rounding and range.
TEST(NmeaFieldConversion, RealsReadAsStrtodReadsThem) {
  // An infinite or NaN result is taken as 0, the value nmea_real() gives for "1e309" and "nan".
  auto by_strtod = [](const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
  };
  // Compares the bytes, since == would accept 0.0 for -0.0.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Some sit beside a rounding limit: 9007199254740993 is halfway between two doubles and goes to
  // the even one, ...992. 2.4703282292062327e-324 is just under half the smallest double and gives
  // 0, while ...328e-324 gives that smallest double. 1.7976931348623158e308 still rounds to the
  // largest double, but ...159e308 goes to infinity and so to 0.
  const char* edges[] = {"0", "-0", "-0.0", "+1.5", "0.1", "1.", ".5", "-.5", "9007199254740993",
                         "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                         "1e-400", "-1e-400", "2.2250738585072011e-308", "1.7976931348623157e308",
                         "1.7976931348623158e308", "1.7976931348623159e308", "1e309", "0.5e1",
                         "123456789012345678901234567890", "1E5", "1e+5", "1e-5"};
  for (const char* text : edges) EXPECT_TRUE(same(nmea_real(text), by_strtod(text))) << text;
  std::mt19937 random(19);
  // Gives 0 to `most` digits, so texts with no digits before the point, after it or after the "e"
  // come up as well.
  auto digits = [&](int most) {
    std::string out(random() % static_cast<unsigned>(most + 1), '0');
    for (char& c : out) c = static_cast<char>('0' + random() % 10);
    return out;
  };
  for (int i = 0; i < 300000; ++i) {
    std::string text = random() % 4 == 0 ? (random() % 2 ? "-" : "+") : "";
    // Every third text may have 20 digits here, more than a double can hold exactly and enough to
    // pass the range of a 64-bit integer.
    text += digits(i % 3 == 0 ? 20 : 6);
    if (random() % 4 != 0) text += "." + digits(i % 5 == 0 ? 20 : 8);
    if (random() % 6 == 0) text += "e" + std::string(random() % 2 ? "-" : "") + digits(3);
    ASSERT_TRUE(same(nmea_real(text), by_strtod(text))) << text;
  }
}

TEST(NmeaFieldConversion, EmptyAndDamagedFieldsReadAsNumbersTheyStartWith) {
  EXPECT_EQ(nmea_int(""), 0);
  EXPECT_EQ(nmea_int("-12x"), -12);
  // Too large a number stops at the largest int instead of wrapping.
  EXPECT_EQ(nmea_int("99999999999999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(nmea_real(""), 0.0);
  EXPECT_DOUBLE_EQ(nmea_real("545.4"), 545.4);
  EXPECT_DOUBLE_EQ(nmea_real("-1.5e2M"), -150.0);
  EXPECT_DOUBLE_EQ(nmea_real("nan"), 0.0);
  EXPECT_DOUBLE_EQ(nmea_real("1e999"), 0.0);
  EXPECT_EQ(nmea_hex("1fZ", 4), 0x1Fu);
  // Reads at most the given number of digits, so the 5 is left. Lower-case digits are taken here,
  // unlike in a sentence's checksum.
  EXPECT_EQ(nmea_hex("12345", 4), 0x1234u);
}

// The block path a playback uses against the byte path live data uses: good sentences of every
// length, damaged checksums, lower-case digits, sentences without '*', a CR or LF inside, a
// '*' just before CR LF, a '$' inside, runaway sentences past the buffer, stray bytes between
// sentences, handed over in blocks of random sizes (each call returns after a sentence, or
// goes on while asked to), leave the same counters, screen, positions and collector state as
// one byte at a time.
TEST(NmeaCollector, BlocksAndSingleBytesCollectTheSame) {
  std::mt19937 random(11);
  const std::string bodies[] = {kGga,
                                "GPGSA,A,3,03,05,,,,,,,,,,,2.5,1.3,2.1",
                                "GPZDA,120003.00,22,12,2026,00,00",
                                "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
                                "PTQXRID,TALVEX SIM,4.90",
                                "X"};
  // First sentences of every length about the buffer's, the longest that fits and the first
  // that overflows among them, in the first block, of a playback's 16 KiB.
  std::string stream;
  for (size_t length = kNmeaBufferSize - 3; length <= kNmeaBufferSize + 3; ++length) {
    std::string s = nmea("G" + std::string(length - 7, 'c'));
    ASSERT_EQ(s.size(), length);
    stream += s;
  }
  for (int k = 0; k < 600; ++k) {
    std::string s = nmea(bodies[random() % std::size(bodies)]);
    switch (random() % 12) {
      case 0: s[3] = static_cast<char>(s[3] + 1); break;                 // checksum error
      case 1: s[s.size() - 3] = static_cast<char>(std::tolower(s[s.size() - 3])); break;
      case 2: s.erase(s.size() - 5, 3); break;                           // no '*'
      case 3: s.insert(5, 1, '\r'); break;                               // a CR inside
      case 4: s.insert(6, 1, '\n'); break;                               // an LF inside
      case 5: s.erase(s.size() - 4, 2); break;                           // "*" CR LF
      case 6: s.insert(4, "$GP"); break;                                 // a '$' inside
      case 7: s.insert(3, std::string(1100 + random() % 200, 'a')); break;  // past the buffer
      case 8: s += std::string(random() % 5, ' ') + "zz"; break;         // stray bytes
      case 9: s.insert(2, std::string(900 + random() % 200, 'b')); break;  // about the limit
      case 10: s.insert(s.size() - 2, "\r"); break;                      // CR CR LF
      default: break;
    }
    stream += s;
  }
  NmeaRig by_byte;
  NmeaRig by_block;
  int64_t byte_position = 0;
  for (char b : stream) {
    ++byte_position;
    consume_nmea_byte(by_byte.v, static_cast<uint8_t>(b));
  }
  int64_t block_position = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(stream.data());
  std::span<const uint8_t> rest(data, stream.size());
  bool (*always)(const Vestor&) = [](const Vestor&) { return true; };
  for (size_t size = 16384; !rest.empty(); size = 1 + random() % 2500) {
    std::span<const uint8_t> block = rest.first(std::min(rest.size(), size));
    while (!block.empty()) {
      by_block.v.shell.frame_ended = false;
      size_t n = consume_nmea_bytes(by_block.v, block, block_position,
                                    rest.size() % 2 ? always : nullptr);
      ASSERT_GT(n, 0u);
      block = block.subspan(n);
      rest = rest.subspan(n);
    }
  }
  EXPECT_EQ(block_position, byte_position);
  for (const char* name : {"GGA", "GSA", "ZDA", "VTG", "RID", "NCSUM"})
    EXPECT_EQ(by_block.count(name), by_byte.count(name)) << name;
  EXPECT_GT(by_byte.count("GGA"), 20u);
  EXPECT_GT(by_byte.count("NCSUM"), 20u);
  EXPECT_EQ(by_block.v.display.syner, by_byte.v.display.syner);
  EXPECT_EQ(by_block.v.shell.overflow_count, by_byte.v.shell.overflow_count);
  EXPECT_GT(by_byte.v.shell.overflow_count, 5u);
  const NmeaCollector& a = by_block.v.nmea.collector;
  const NmeaCollector& b = by_byte.v.nmea.collector;
  EXPECT_EQ(a.in_sentence, b.in_sentence);
  EXPECT_EQ(a.byte_count, b.byte_count);
  EXPECT_EQ(a.checksum, b.checksum);
  EXPECT_EQ(a.buffer, b.buffer);
  EXPECT_EQ(by_block.v.shell.frame_positions.next, by_byte.v.shell.frame_positions.next);
  EXPECT_EQ(by_block.screen.bell_count(), by_byte.screen.bell_count());
  EXPECT_TRUE(by_block.screen == by_byte.screen) << by_block.dump() << by_byte.dump();
}
