// The ephemeris, almanac and UTC report from a played-back capture of 1102 messages whose
// navigation words are encoded here from known parameters with the navigation message's scale
// factors; the report's values are read back and compared with those parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

#include "binproto/talvex_words.h"
#include "files/svd_report.h"
#include "rig/rig.h"
#include "rig/test_frame.h"
#include "svd_report_reading.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One field of a subframe: word index, positions (0 = most significant data bit), raw value.
struct Field {
  // Positions count from the most significant of the word's 24 data bits and include both ends, so
  // 8 to 23 is a field of 16 bits.
  int index, from, to;
  // May be negative or wider than the field: subframe() keeps only the low bits that fit, which
  // gives two's complement for a negative value.
  long long raw;
};

using Subframe = std::vector<uint32_t>;  // ten 24-bit words

// Turns a parameter into the integer a field carries, by dividing by 2^exponent and rounding to
// the nearest. For example, a crs of -60.25 with exponent -5 becomes -60.25 * 32 = -1928, and a
// toe of 388800 with exponent 4 becomes 24300. Angles are held in radians here but sent in
// semicircles, hence the division by pi. The range is not checked: a value too large for its field
// loses its high bits in subframe().
long long scaled(double value, int exponent, bool semicircles = false) {
  if (semicircles) value /= kPi;
  return std::llround(std::ldexp(value, -exponent));
}

// Starts from zeroed words, puts the preamble in the top eight data bits of the first word and the
// ID in positions 19-21 of the second, then ORs each field in. Fields must not overlap, as their
// bits would merge. The words hold data bits only, with no parity; the status bits above them are
// added by capture().
Subframe subframe(int id, std::vector<Field> fields, uint32_t preamble = 0x8B) {
  Subframe w(10, 0);
  w[0] = preamble << 16;
  w[1] = static_cast<uint32_t>(id) << 2;
  for (const Field& f : fields) {
    const int width = f.to - f.from + 1;
    // The mask cuts off the sign extension of a negative value, which would otherwise overwrite
    // the fields to its left. The -2 of field {9, 0, 7, -2} becomes 0xFE and lands in the word as
    // 0xFE0000.
    const uint32_t raw = static_cast<uint32_t>(f.raw) & ((1u << width) - 1u);
    w[static_cast<size_t>(f.index)] |= raw << (23 - f.to);
  }
  return w;
}

// Ephemeris parameters, in report units.
struct Ephemeris {
  double m0, delta_n, e, sqrt_a, omega0, i0, omega, omega_dot, idot, cuc, cus, crc, crs, cic,
      cis, toe;
  int iodc, iode2, iode3;
};

// Only the fields the report prints are filled in; everything else in the three subframes stays
// zero. The three issue numbers are passed through as they are, so that a caller can make them
// disagree.
std::vector<Subframe> ephemeris_subframes(const Ephemeris& p) {
  // These are 32-bit values, sent as the high 8 bits at the end of one word and the low 24 in the
  // next. The caller of subframe() passes the value shifted by 24 and then the whole value, and
  // the mask does the rest. For a sqrt_a of 5153.6 the integer is 2701970637, split into 0xA1 and
  // 0x0CCCCD; it exceeds 2^31, so it reads back correctly only as unsigned.
  const long long m0 = scaled(p.m0, -31, true), e = scaled(p.e, -33), a = scaled(p.sqrt_a, -19);
  const long long o0 = scaled(p.omega0, -31, true), i0 = scaled(p.i0, -31, true);
  const long long w = scaled(p.omega, -31, true);
  return {
      subframe(1, {{7, 0, 7, p.iodc}}),
      subframe(2, {{2, 0, 7, p.iode2}, {2, 8, 23, scaled(p.crs, -5)},
                   {3, 0, 15, scaled(p.delta_n, -43, true)}, {3, 16, 23, m0 >> 24}, {4, 0, 23, m0},
                   {5, 0, 15, scaled(p.cuc, -29)}, {5, 16, 23, e >> 24}, {6, 0, 23, e},
                   {7, 0, 15, scaled(p.cus, -29)}, {7, 16, 23, a >> 24}, {8, 0, 23, a},
                   {9, 0, 15, scaled(p.toe, 4)}}),
      subframe(3, {{2, 0, 15, scaled(p.cic, -29)}, {2, 16, 23, o0 >> 24}, {3, 0, 23, o0},
                   {4, 0, 15, scaled(p.cis, -29)}, {4, 16, 23, i0 >> 24}, {5, 0, 23, i0},
                   {6, 0, 15, scaled(p.crc, -5)}, {6, 16, 23, w >> 24}, {7, 0, 23, w},
                   {8, 0, 23, scaled(p.omega_dot, -43, true)}, {9, 0, 7, p.iode3},
                   {9, 8, 21, scaled(p.idot, -43, true)}}),
  };
}

// Angles are in radians and toa is in seconds, as in the report. The constants of this type are
// initialised by position, so the order of the members matters.
struct Almanac {
  double e, toa, delta_i, omega_dot, sqrt_a, omega0, omega, m0, af0, af1;
};

// The subframe ID is the caller's choice, as almanac pages travel in both subframe 4 and subframe
// 5.
Subframe almanac_subframe(int id, int sv_id, const Almanac& p) {
  // af0 has 11 bits, sent in two pieces around af1: the high eight at the start of the last word,
  // the low three after af1. For -1.2e-4 the integer is -126, which gives -16 (0xF0) and 2, and
  // -16 * 8 + 2 is -126 again.
  const long long af0 = scaled(p.af0, -20);
  return subframe(id, {{2, 0, 1, 1}, {2, 2, 7, sv_id}, {2, 8, 23, scaled(p.e, -21)},
                       {3, 0, 7, scaled(p.toa, 12)}, {3, 8, 23, scaled(p.delta_i, -19, true)},
                       {4, 0, 15, scaled(p.omega_dot, -38, true)}, {5, 0, 23, scaled(p.sqrt_a, -11)},
                       {6, 0, 23, scaled(p.omega0, -23, true)}, {7, 0, 23, scaled(p.omega, -23, true)},
                       {8, 0, 23, scaled(p.m0, -23, true)}, {9, 0, 7, af0 >> 3},
                       {9, 8, 18, scaled(p.af1, -38)}, {9, 19, 21, af0 & 7}});
}

// What one channel delivers: its satellite, its words in order, the index of the first.
struct ChannelStream {
  int satellite;
  std::vector<uint32_t> words;
  // Position within its ten-word subframe of the first word delivered; capture() counts on from
  // it, modulo 10.
  int first_index = 0;
  uint32_t status = 0x40000000;  // bits 31-30 = 01
};

// Joins the subframes into one run of words and drops the first `skip`, as if the channel had
// begun in mid-subframe. The skip is also recorded as the first index, so that each remaining word
// keeps its true place in its subframe. It must not exceed the number of words.
ChannelStream stream(int satellite, const std::vector<Subframe>& subframes, int skip = 0) {
  ChannelStream s{satellite, {}};
  for (const Subframe& f : subframes) s.words.insert(s.words.end(), f.begin(), f.end());
  s.words.erase(s.words.begin(), s.words.begin() + skip);
  s.first_index = skip;
  return s;
}

// Spreads the streams over successive 1102 messages, two words per channel in each, with the
// channels in the order given. The longest stream sets the number of messages, an odd last word
// included: 11 words take six. A channel that has run out still has its satellite and index
// written, but no more words.
std::vector<uint8_t> capture(const std::vector<ChannelStream>& channels) {
  size_t longest = 0;
  for (const ChannelStream& c : channels) longest = std::max(longest, c.words.size());
  std::vector<uint8_t> bytes;
  for (size_t m = 0; 2 * m < longest; ++m) {
    using W = Words1102;
    TestFrame f(1102, W::kDataWords);
    for (size_t c = 0; c < channels.size(); ++c) {
      const ChannelStream& ch = channels[c];
      const int b = W::channel(static_cast<int>(c));
      // The index is that of the first word of the pair. A stream starting at 9 reports 9, 1, 3,
      // 5, 7, 9, and in the messages marked 9 the second word already belongs to the next
      // subframe.
      f.word(b + W::kSubframeIndex, static_cast<long>((static_cast<size_t>(ch.first_index) + 2 * m) % 10));
      f.word(b + W::kSatellite, ch.satellite);
      // The data fills the low 24 bits of a longword, which leaves the top two free for the
      // status. Each longword takes two of the message's words.
      for (size_t k = 0; k < 2; ++k)
        if (2 * m + k < ch.words.size())
          f.longword(b + W::kSubframeWords + 2 * static_cast<int>(k),
                     ch.words[2 * m + k] | ch.status);
    }
    auto frame = f.bytes();
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

// The three issues of data are equal, which the report needs to accept the set; tests that want it
// refused change a copy.
const Ephemeris kSv5{1.2,      4.5e-9,  0.0123, 5153.6, -2.1,  0.96,   0.7,    -8.0e-9,
                     3.0e-10,  -1.5e-6, 7.2e-6, 250.5,  -60.25, 1.1e-7, -5.0e-8, 388800,
                     0x45,     0x45,    0x45};
// The reference times are whole multiples of the field's 4096 s step (99 and 15 of them), so they
// survive the encoding exactly.
const Almanac kSv7{0.0051, 405504, 0.0123, -7.9e-9, 5153.65, 1.9, -1.4, 2.5, -1.2e-4, 1.1e-11};
const Almanac kSv28{0.0002, 61440, -0.02, 4.1e-9, 5000.5, -0.4, 0.25, -3.0, 3.3e-5, -3.6e-12};

struct SvdRig : Rig {
  SvdRig() {
    start({"-D"});
    run();
  }
  // Plays the capture with an SVD extraction of this type into SVD.TXT.
  void extract(const std::vector<uint8_t>& bytes, const char* type = "all") {
    write_file("cap.dat", std::string(bytes.begin(), bytes.end()));
    press("r");
    answer("cap.dat");
    run();
    press("x");
    answer("svd");
    answer(type);
    answer("n");
    answer("SVD.TXT");
    run();
    press("p");
    run();
  }
};

}  // namespace

TEST(SvdReport, PlayedBackCaptureGivesTheEncodedParameters) {
  // Every satellite sends the same subframe, and in subframes 4 and 5 the same page, at the
  // same time: the channels' streams line up.
  const Subframe utc = subframe(4, {{2, 0, 1, 1}, {2, 2, 7, 56}, {5, 0, 23, scaled(2.3e-14, -50)},
                                    {6, 0, 23, 0x000001}, {7, 0, 7, 0}, {7, 8, 15, 36},
                                    {7, 16, 23, 200}, {8, 0, 7, 18}, {8, 8, 15, 201},
                                    {8, 16, 23, 7}, {9, 0, 7, -2}});
  std::vector<Subframe> sv5 = ephemeris_subframes(kSv5);
  // SV 5's channel carries 60 words and the other two 30 each, so the capture has 30 messages and
  // the others fall silent halfway.
  sv5.insert(sv5.end(), {utc, almanac_subframe(5, 7, kSv7), almanac_subframe(4, 28, kSv28)});
  Ephemeris mismatched = kSv5;
  // One issue number now differs from the other two, so SV 12 must be missing from the report; the
  // section count below checks that.
  mismatched.iode3 = 0x46;
  // Words with status 11 are never used: else SV 20 would be reported.
  ChannelStream bad_status = stream(20, ephemeris_subframes(kSv5));
  bad_status.status = 0xC0000000;
  SvdRig rig;
  rig.extract(capture({stream(5, sv5), stream(12, ephemeris_subframes(mismatched)), bad_status}));

  const std::string report = rig.read_file("SVD.TXT");
  auto s = sections(report);
  ASSERT_EQ(s.size(), 4u) << report;  // SV 5 ephemeris, SV 7 and SV 28 almanacs, UTC

  // A missing title gives an empty map here, so each check below fails by label name instead of
  // crashing.
  const auto& e = s["Ephemeris Data for SV 05"];
  // The step is that of the field converted to radians. For the 32-bit fields the tolerance comes
  // mostly from the six printed digits: here about 1.2e-5, against a half step of 7e-10.
  expect_near(e, "Mean Anomaly", kSv5.m0, kPi * std::ldexp(1, -31));
  expect_near(e, "Mean Motion Difference", kSv5.delta_n, kPi * std::ldexp(1, -43));
  expect_near(e, "Eccentricity", kSv5.e, std::ldexp(1, -33));
  expect_near(e, "Square Root of the Semi-Major Axis", kSv5.sqrt_a, std::ldexp(1, -19));
  expect_near(e, "Longitude of Orbit Plane Ascending Node", kSv5.omega0, kPi * std::ldexp(1, -31));
  expect_near(e, "Inclination Angle", kSv5.i0, kPi * std::ldexp(1, -31));
  expect_near(e, "Argument of Perigee", kSv5.omega, kPi * std::ldexp(1, -31));
  expect_near(e, "Rate of Right Ascension", kSv5.omega_dot, kPi * std::ldexp(1, -43));
  expect_near(e, "Rate of Inclination Angle", kSv5.idot, kPi * std::ldexp(1, -43));
  expect_near(e, "Latitude Cosine Correction", kSv5.cuc, std::ldexp(1, -29));
  expect_near(e, "Latitude Sine Correction", kSv5.cus, std::ldexp(1, -29));
  expect_near(e, "Orbital Radius Cosine Correction", kSv5.crc, std::ldexp(1, -5));
  expect_near(e, "Orbital Radius Sine Correction", kSv5.crs, std::ldexp(1, -5));
  expect_near(e, "Inclination Angle Cosine Correction", kSv5.cic, std::ldexp(1, -29));
  expect_near(e, "Inclination Angle Sine Correction", kSv5.cis, std::ldexp(1, -29));
  expect_near(e, "Ephemeris Reference Time", kSv5.toe, 16);
  // A step of 0 leaves only the relative tolerance, 0.00069 for 69, so a number off by one fails.
  expect_near(e, "Issue of Data,Clock", 0x45, 0);
  expect_near(e, "First Ephemeris Issue of Data", 0x45, 0);
  expect_near(e, "Second Ephemeris Issue of Data", 0x45, 0);
  // Exactly the labels checked above: one more or one fewer in the section fails.
  EXPECT_EQ(e.size(), 19u);

  for (const auto& [title, p] : {std::pair{"Almanac Data for SV 07", kSv7},
                                 std::pair{"Almanac Data for SV 28", kSv28}}) {
    const auto& a = s[title];
    expect_near(a, "Eccentricity", p.e, std::ldexp(1, -21));
    expect_near(a, "Almanac Reference Time", p.toa, 4096);
    expect_near(a, "Delta I", p.delta_i, kPi * std::ldexp(1, -19));
    expect_near(a, "Rate of Right Ascension", p.omega_dot, kPi * std::ldexp(1, -38));
    expect_near(a, "Square Root of the Semi-Major Axis", p.sqrt_a, std::ldexp(1, -11));
    expect_near(a, "Longitude of Orbit Plane Ascending Node", p.omega0, kPi * std::ldexp(1, -23));
    expect_near(a, "Argument of Perigee", p.omega, kPi * std::ldexp(1, -23));
    expect_near(a, "Mean Anomaly", p.m0, kPi * std::ldexp(1, -23));
    expect_near(a, "Almanac Constant Time Parameter", p.af0, std::ldexp(1, -20));
    expect_near(a, "Almanac First Order Time Term", p.af1, std::ldexp(1, -38));
  }

  // A0 is sent as 24 high bits and 8 low bits in units of 2^-30 s. A high part of 1 makes 256
  // units, the 2.38419E-07 seconds expected in the text below.
  const auto& u = s["UTC Data"];
  expect_near(u, "A1", 2.3e-14, std::ldexp(1, -50));
  expect_near(u, "tot", 36 * 4096, 0);
  expect_near(u, "WNt", 200, 0);
  expect_near(u, "WNLSF", 201, 0);
  expect_near(u, "DN", 7, 0);
  expect_near(u, "Delta tLS", 18, 0);
  // Sent as 0xFE in eight bits; read as unsigned it would come back as 254.
  expect_near(u, "Delta tLSF", -2, 0);
  // A0: high part 1, low part 0.
  EXPECT_NE(report.find("\nA0..........................................  2.38419E-07 Seconds\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\n\t               Ephemeris Data for SV 05"
                        "\n\t--------------------------------------------------------------\n"
                        "Mean Anomaly................................ "),
            std::string::npos);
  EXPECT_NE(report.find("\nIssue of Data,Clock.........................  69 No Units\n"),
            std::string::npos);

  // The raw dump holds SV 7's and SV 28's words 3-10; the work files are gone but the raw one.
  const std::string dump = rig.read_file("almanac.dat");
  // rfind with position 0 can match only at the very start, so this requires the dump to begin
  // with the heading and SV 7.
  EXPECT_EQ(dump.rfind("\n\t                      Raw Almanac Data"
                       "\n\t--------------------------------------------------------------\n\n"
                       "SV# 07\t",
                       0),
            0u);
  EXPECT_NE(dump.find("SV# 28\t"), std::string::npos);
  char sv7[16];
  // The dump shows data bits without the status, so the expected word is the encoded one,
  // 004729c7: SV 7 in the second byte and the eccentricity, 10695, in the last two.
  std::snprintf(sv7, sizeof sv7, "%08lx", static_cast<unsigned long>(almanac_subframe(5, 7, kSv7)[2]));
  EXPECT_NE(dump.find(std::string("SV# 07\t") + sv7), std::string::npos);
  EXPECT_FALSE(rig.file_exists("eph.tmp"));
  EXPECT_FALSE(rig.file_exists("alm.tmp"));
  EXPECT_TRUE(rig.file_exists("rawalm.tmp"));
}

TEST(SvdReport, AChannelStartingAtIndexNineGivesTheNextTlmWordSecond) {
  SvdRig rig;
  // The first subframe contributes only its last word. The almanac's ten words then straddle the
  // message pairs, and its last one arrives alone in the sixth message.
  rig.extract(capture({stream(3, {subframe(5, {}), almanac_subframe(5, 7, kSv7)}, 9)}), "alm");
  auto s = sections(rig.read_file("SVD.TXT"));
  ASSERT_EQ(s.size(), 1u);
  // Both values checked sit in the almanac's last word, so they come out right only if the words
  // were neither shifted nor cut short.
  expect_near(s["Almanac Data for SV 07"], "Almanac Constant Time Parameter", kSv7.af0,
              std::ldexp(1, -20));
  expect_near(s["Almanac Data for SV 07"], "Almanac First Order Time Term", kSv7.af1,
              std::ldexp(1, -38));
}

TEST(SvdReport, MismatchedIssuesOfDataAreWarnedAndLeftOut) {
  // Two different cases: with 0x46 the third issue differs from the other two, while with 0 all
  // three agree but are zero. Neither set may appear in the report.
  for (int iod : {0x46, 0}) {
    Ephemeris p = kSv5;
    p.iode3 = iod;
    if (iod == 0) p.iodc = p.iode2 = 0;
    SvdRig rig;
    rig.extract(capture({stream(12, ephemeris_subframes(p))}), "eph");
    EXPECT_TRUE(sections(rig.read_file("SVD.TXT")).empty()) << iod;
    // An ephemeris extraction touches none of the almanac files.
    EXPECT_FALSE(rig.file_exists("rawalm.tmp"));
    EXPECT_FALSE(rig.file_exists("almanac.dat"));
  }
}

TEST(SvdReport, UtcExtractionMakesNoWorkFile) {
  SvdRig rig;
  // 26 is A1 in units of 2^-50, the rounded value of the 2.3e-14 used above.
  rig.extract(capture({stream(9, {subframe(4, {{2, 0, 1, 1}, {2, 2, 7, 56}, {5, 0, 23, 26}})})}),
              "utc");
  EXPECT_NE(rig.read_file("SVD.TXT").find("UTC Data"), std::string::npos);
  for (const char* f : {"eph.tmp", "alm.tmp", "rawalm.tmp", "almanac.dat"})
    EXPECT_FALSE(rig.file_exists(f)) << f;
}

TEST(SvdReport, DialogRefusesOtherAnswersAndFilesThatCannotBeOpened) {
  struct Case {
    const char* type;
    const char* fast;
    const char* message;
  };
  // The first two cases are stopped by an answer. The third answers correctly and fails only on
  // opening the work file, because the folder has its name.
  for (const Case& c : {Case{"xyz", "n", "INVALID RESPONSE!"}, Case{"eph", "maybe", "INVALID RESPONSE!"},
                        Case{"alm", "n", "COULDN'T OPEN FILE alm.tmp!"}}) {
    SvdRig rig;
    ::mkdir(rig.path("alm.tmp").c_str(), 0700);  // a folder in the way
    rig.press("x");
    rig.answer("svd");
    rig.answer(c.type);
    rig.answer(c.fast);
    rig.run();
    EXPECT_EQ(rig.text(43, 1, static_cast<int>(std::string(c.message).size())), c.message);
    // A refusal must leave no trace of the extraction: no report file held open and the fast mode
    // off.
    EXPECT_EQ(rig.v.shell.extraction_file, nullptr);
    EXPECT_FALSE(rig.v.bin.fast_extract);
  }
}

TEST(SvdReport, ASecondExtractionStartsFromEmpty) {
  SvdRig rig;
  // Both extractions run in one rig, so anything the program kept from the first would show up as
  // an extra SV 5 section in the second report.
  rig.extract(capture({stream(5, ephemeris_subframes(kSv5))}), "eph");
  ASSERT_EQ(sections(rig.read_file("SVD.TXT")).size(), 1u);
  // The next capture has no ephemeris of SV 5: the second report holds only what it carries.
  rig.extract(capture({stream(9, {almanac_subframe(5, 7, kSv7)})}), "all");
  auto s = sections(rig.read_file("SVD.TXT"));
  EXPECT_EQ(s.size(), 1u);
  EXPECT_TRUE(s.count("Almanac Data for SV 07"));
}

TEST(SvdReport, RandomNavigationWordsNeverReachPastARecord) {
  // Satellite numbers and first indices outside their ranges, every status, any data bits:
  // the sanitizers fail the test on any write past a record or a mask.
  std::mt19937 rng(17);
  std::uniform_int_distribution<uint32_t> any;
  std::vector<uint8_t> bytes;
  for (int m = 0; m < 300; ++m) {
    using W = Words1102;
    TestFrame f(1102, W::kDataWords);
    for (int c = 0; c < 12; ++c) {
      const int b = W::channel(c);
      // Indices run from 0 to 13 and satellites from 0 to 39, where a real subframe has only the
      // indices 0 to 9.
      f.word(b + W::kSubframeIndex, static_cast<long>(any(rng) % 14));
      f.word(b + W::kSatellite, static_cast<long>(any(rng) % 40));
      // Mostly good words, with subframe IDs and page numbers of every kind.
      const uint32_t status = (any(rng) % 4 == 0 ? any(rng) : 0x40000000u) & 0xC0000000u;
      // Both words of a pair share one status. About 13 in 16 pairs have the good one, so most
      // words get past the status check and reach the decoding.
      f.longword(b + W::kSubframeWords, (any(rng) & 0x00FFFFFFu) | status);
      f.longword(b + W::kSubframeWords + 2, (any(rng) & 0x00FFFFFFu) | status);
    }
    auto frame = f.bytes();
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  SvdRig rig;
  // The default type, all, sends the random words through the ephemeris, almanac and UTC handling
  // together.
  rig.extract(bytes);
  EXPECT_FALSE(rig.file_exists("eph.tmp"));
  EXPECT_NE(rig.read_file("SVD.TXT").find("\nPERCENT NAV:"), std::string::npos);  // ended normally
}
