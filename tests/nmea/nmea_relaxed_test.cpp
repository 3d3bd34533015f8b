// The relaxed reading of NMEA sentences (--nmea-relaxed): line ends as loggers and other
// programs write them, the GNSS talkers read as GP, lower-case checksum digits, GSV sequences
// kept per talker, and a CR LF capture reading the same either way.
#include <gtest/gtest.h>

#include <string>

#include "nmea_test_sentences.h"
#include "sim/capture_generation.h"

namespace {

const std::string kGga = "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kVtg = "GPVTG,54.7,T,,M,0.5,N,0.9,K";

// nmea() with its CR LF replaced by `end`.
std::string ended(std::string_view body, std::string_view end) {
  std::string s = nmea(body);
  s.resize(s.size() - 2);
  return s + std::string(end);
}

std::string with_talker(std::string body, std::string_view talker) {
  return body.replace(0, 2, talker);
}

struct RelaxedCase {
  const char* what;
  std::string bytes;
  uint32_t gga_default, gga_relaxed;  // GGA counted
  uint32_t ncsum_default, ncsum_relaxed;
  uint32_t syner_default, syner_relaxed;
};

struct RelaxedRig : NmeaRig {
  RelaxedRig() : NmeaRig({"-C1TN", "--nmea-relaxed"}) {}
};

}  // namespace

TEST(NmeaRelaxed, TableOfSentencesWithAndWithoutTheOption) {
  const std::string crlf = nmea(kGga);
  const std::string lf = ended(kGga, "\n");
  const std::string cr = ended(kGga, "\r");
  std::string lower = lf;
  lower[lower.size() - 3] = static_cast<char>(std::tolower(lower[lower.size() - 3]));
  lower[lower.size() - 2] = static_cast<char>(std::tolower(lower[lower.size() - 2]));
  ASSERT_NE(lower, lf) << "the checksum of the fixture has a letter digit";
  std::string lower_crlf = lower.substr(0, lower.size() - 1) + "\r\n";
  std::string bad = lf;
  bad[10] = '9';  // a changed field
  const RelaxedCase cases[] = {
      {"CR LF", crlf + crlf, 2, 2, 0, 0, 0, 0},
      // Without the option no sentence ends: the bytes stay in the buffer.
      {"LF alone", lf + lf, 0, 2, 0, 0, 0, 0},
      {"CR alone", cr + cr, 0, 2, 0, 0, 0, 0},
      // Without the option the LF and CR sentences run into the next CR LF: a checksum error.
      {"CR LF, LF and CR mixed", crlf + ended(kVtg, "\n") + ended(kVtg, "\r") + crlf, 1, 2, 1, 0,
       0, 0},
      {"empty lines between are no error", lf + "\n\n\r\n" + lf, 0, 2, 1, 0, 0, 0},
      {"a banner line counts once", lf + "*** logger started ***\n" + lf, 0, 2, 0, 0, 0, 1},
      {"a banner before the first sentence is no error", "*** start ***\n" + lf, 0, 1, 0, 0, 0, 0},
      {"lower-case checksum digits", lower_crlf, 0, 1, 1, 0, 0, 0},
      {"lower-case checksum digits, LF", lower, 0, 1, 0, 0, 0, 0},
      {"a wrong checksum still fails", bad + lf, 0, 1, 0, 1, 0, 0},
  };
  for (const RelaxedCase& c : cases) {
    NmeaRig plain;
    plain.feed(c.bytes);
    EXPECT_EQ(plain.count("GGA"), c.gga_default) << c.what;
    EXPECT_EQ(plain.count("NCSUM"), c.ncsum_default) << c.what;
    EXPECT_EQ(plain.v.display.syner, c.syner_default) << c.what;
    RelaxedRig relaxed;
    relaxed.feed(c.bytes);
    EXPECT_EQ(relaxed.count("GGA"), c.gga_relaxed) << c.what;
    EXPECT_EQ(relaxed.count("NCSUM"), c.ncsum_relaxed) << c.what;
    EXPECT_EQ(relaxed.v.display.syner, c.syner_relaxed) << c.what;
    EXPECT_FALSE(relaxed.v.nmea.collector.in_sentence) << c.what;
    EXPECT_EQ(relaxed.v.shell.overflow_count, 0u) << c.what;
  }
}

TEST(NmeaRelaxed, EachTalkerIsReadAsGpAndCountedUnderItsLabel) {
  const char* bodies[] = {kGga.c_str(), "GPGLL,4807.038,N,01131.000,E,123521,A",
                          "GPRMC,123522,A,4807.038,N,01131.000,E,0.5,54.7,230394,,",
                          kVtg.c_str(), "GPZDA,123523,23,03,1994,00,00",
                          "GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1", "GPALM,1,1,15,1159,00,441D"};
  const char* labels[] = {"GGA", "GLL", "RMC", "VTG", "ZDA", "GSA", "ALM"};
  for (const char* talker : {"GN", "GL", "GA", "GB", "BD", "GQ", "GI"}) {
    std::string log;
    for (const char* b : bodies) log += nmea(with_talker(b, talker));
    NmeaRig plain;
    plain.feed(log);
    RelaxedRig relaxed;
    relaxed.feed(log);
    for (const char* label : labels) {
      EXPECT_EQ(plain.count(label), 0u) << talker << " " << label;
      EXPECT_EQ(relaxed.count(label), 1u) << talker << " " << label;
    }
    EXPECT_EQ(relaxed.text(2, 31, 13), "* 12:35:23.00") << talker;
    EXPECT_EQ(relaxed.text(14, 6, 13), " N48" "\xF8" "07.0380'") << talker;
  }
  // Other talkers and names stay unknown.
  RelaxedRig relaxed;
  relaxed.feed(nmea(with_talker(kGga, "XX")) + nmea(with_talker(kGga, "GPX")) + nmea("GNGNS,1"));
  EXPECT_EQ(relaxed.count("GGA"), 0u);
  EXPECT_EQ(relaxed.v.shell.total_solutions, 3u);
}

namespace {

// The visible satellites table's rows: the PRN of each row written at column 46, rows 2-13.
std::string visible_prns(const Rig& rig) {
  std::string prns;
  for (int row = 2; row <= 13; ++row) {
    std::string cell = rig.text(row, 46, 2);
    if (cell != "  ") prns += (prns.empty() ? "" : ",") + std::to_string(std::stoi(cell));
  }
  return prns;
}

std::string in_view(const Rig& rig) { return rig.text(2, 23, 2); }

}  // namespace

TEST(NmeaRelaxed, GsvSequencesPerTalkerMakeTheirUnion) {
  RelaxedRig rig;
  // Sequences of their own per talker; GLONASS numbers (65-96) and SBAS (33-64) are counted
  // in view but take no row.
  rig.feed(nmea("GPGSV,2,1,06,01,10,100,40,02,20,110,41,03,30,120,42,35,40,130,43") +
           nmea("GPGSV,2,2,06,04,50,140,44,05,60,150,45"));
  EXPECT_EQ(in_view(rig), " 6");
  EXPECT_EQ(visible_prns(rig), "1,2,3,4,5");
  rig.feed(nmea("GLGSV,1,1,03,65,10,10,30,66,20,20,31,67,30,30,32"));
  EXPECT_EQ(in_view(rig), " 9");
  EXPECT_EQ(visible_prns(rig), "1,2,3,4,5");
  rig.feed(nmea("GAGSV,1,1,02,11,15,200,35,12,25,210,36"));
  EXPECT_EQ(in_view(rig), "11");
  EXPECT_EQ(visible_prns(rig), "1,2,3,4,5,11,12");
  // A talker's new sequence replaces its own satellites only.
  rig.feed(nmea("GPGSV,1,1,02,07,10,100,40,08,20,110,41"));
  EXPECT_EQ(in_view(rig), " 7");
  EXPECT_EQ(visible_prns(rig), "7,8,11,12");
  // More than 12 in view show as 12, as a GSV count above 12 does.
  rig.feed(nmea("GBGSV,2,1,08,21,10,1,30,22,10,2,30,23,10,3,30,24,10,4,30") +
           nmea("GBGSV,2,2,08,25,10,5,30,26,10,6,30,27,10,7,30,28,10,8,30"));
  EXPECT_EQ(in_view(rig), "12");
  EXPECT_EQ(visible_prns(rig), "7,8,11,12,21,22,23,24,25,26,27,28");
  EXPECT_EQ(rig.count("GSV"), 7u);
  // A talker that sends nothing for a whole round of the others is no longer in view (a new
  // log played, a receiver told to track GPS alone).
  rig.feed(nmea("GPGSV,1,1,02,07,10,100,40,08,20,110,41"));
  EXPECT_EQ(in_view(rig), "10") << "GB's sequence came in the round before";
  EXPECT_EQ(visible_prns(rig), "7,8,21,22,23,24,25,26,27,28");
  rig.feed(nmea("GPGSV,1,1,02,07,10,100,40,08,20,110,41"));
  EXPECT_EQ(in_view(rig), " 2");
  EXPECT_EQ(visible_prns(rig), "7,8");
  // The same when the talker that led the rounds falls silent.
  for (int k = 0; k < 3; ++k) rig.feed(nmea("GLGSV,1,1,01,70,10,10,30"));
  EXPECT_EQ(in_view(rig), " 1");
  EXPECT_EQ(visible_prns(rig), "");

  // The same sentences without the option: only GP counts, the last GP sequence's count shows.
  NmeaRig plain;
  plain.feed(nmea("GPGSV,2,1,06,01,10,100,40,02,20,110,41,03,30,120,42,35,40,130,43") +
             nmea("GLGSV,1,1,03,65,10,10,30,66,20,20,31,67,30,30,32"));
  EXPECT_EQ(plain.count("GSV"), 1u);
  EXPECT_EQ(in_view(plain), " 6");
}

TEST(NmeaRelaxed, AGpSequenceFillsTheTableAsTheDefaultDoes) {
  // Whole and partial sequences, a count that shrinks and one that grows: the satellites in
  // view and the tracking table show the same either way after each sentence.
  const char* bodies[] = {
      "GPGSV,3,1,11,08,71,074,27,10,57,214,,29,52,291,24,27,44,067,34",
      "GPGSV,3,2,11,04,40,100,30,05,30,110,31,06,20,120,32,09,10,130,33",
      "GPGSV,3,3,11,21,14,320,,03,07,025,,19,09,054,",
      "GPGSA,A,3,08,29,27,04,,,,,,,,,2.5,1.3,2.1",
      "GPGSV,3,1,11,08,71,074,27,10,57,214,,29,52,291,25,27,44,067,34",
      "GPGSV,3,1,11,08,71,074,28,10,57,214,,29,52,291,25,27,44,067,34",
      "GPGSV,2,1,06,08,71,074,27,10,57,214,,29,52,291,24,27,44,067,34",
      "GPGSV,2,2,06,04,40,100,30,05,30,110,31",
      "GPGSV,4,1,13,01,10,10,30,02,10,20,30,03,10,30,30,04,10,40,30",
      "GPGSV,4,2,13,05,10,10,30,06,10,20,30,07,10,30,30,09,10,40,30",
      "GPGSV,4,3,13,10,10,10,30,11,10,20,30,12,10,30,30,13,10,40,30",
      "GPGSV,4,4,13,14,10,10,30",
  };
  NmeaRig plain;
  RelaxedRig relaxed;
  // The stream comes in in the middle of a sequence.
  plain.feed(nmea("GPGSV,3,2,11,04,40,100,30,05,30,110,31,06,20,120,32,09,10,130,33"));
  relaxed.feed(nmea("GPGSV,3,2,11,04,40,100,30,05,30,110,31,06,20,120,32,09,10,130,33"));
  EXPECT_EQ(in_view(relaxed), "11");
  for (const char* b : bodies) {
    plain.feed(nmea(b));
    relaxed.feed(nmea(b));
    for (int row = 1; row <= 41; ++row) EXPECT_EQ(relaxed.row(row), plain.row(row)) << b;
  }
}

TEST(NmeaRelaxed, GsvNumberedAcrossTalkersAndTheSignalIdField) {
  RelaxedRig rig;
  // One sequence of four messages numbered across GP, GL and GA, the last with a signal id
  // after its groups (NMEA 4.10), twice: the second epoch leaves none of the first.
  for (int epoch = 0; epoch < 2; ++epoch) {
    rig.feed(nmea("GPGSV,4,1,13,26,33,050,38,9,40,314,43,3,55,188,44,23,68,354,50") +
             nmea("GPGSV,4,2,13,16,56,082,48,7,28,256,43") +
             nmea("GLGSV,4,3,13,73,52,022,52,74,62,247,50,72,44,331,50,71,78,111,51") +
             nmea("GAGSV,4,4,13,19,82,349,44,1,44,220,44,4,24,314,45,7"));
  }
  EXPECT_EQ(in_view(rig), "12") << "13 in view";
  EXPECT_EQ(visible_prns(rig), "26,9,3,23,16,7,19,1,4");
}

TEST(NmeaRelaxed, UsedSatellitesOfAnEpochAreThoseOfAllItsGsa) {
  RelaxedRig rig;
  rig.feed(nmea("GNGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
           nmea("GNGSA,A,3,05,12,,,,,,,,,,,2.5,1.3,2.1") +
           nmea("GNGSA,A,3,65,66,05,,,,,,,,,,2.5,1.3,2.1"));
  EXPECT_EQ(rig.text(28, 6, 2), " 5");
  EXPECT_EQ(rig.text(29, 6, 2), "12");
  EXPECT_EQ(rig.text(30, 5, 15), std::string(15, ' ')) << "65, 66 and the second 5 take no row";
  EXPECT_EQ(rig.text(1, 21, 4), "   2");
  EXPECT_EQ(rig.screen.bell_count(), 1) << "the same fix mode twice rings once";
  rig.feed(nmea("GPGSV,1,1,03,05,40,100,45,12,30,200,40,30,20,300,35"));
  EXPECT_EQ(rig.text(28, 5, 13), "  5        45");
  EXPECT_EQ(rig.text(29, 5, 13), " 12        40");
  EXPECT_EQ(rig.text(30, 5, 13), "*30        35");
  // The next epoch starts its used satellites anew.
  rig.feed(nmea("GNGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
           nmea("GNGSA,A,3,30,,,,,,,,,,,,2.5,1.3,2.1") +
           nmea("GPGSV,1,1,03,05,40,100,45,12,30,200,40,30,20,300,35"));
  EXPECT_EQ(rig.text(28, 5, 13), " 30        35");
  EXPECT_EQ(rig.text(29, 5, 13), "* 5        45");
  EXPECT_EQ(rig.text(30, 5, 13), "*12        40");
}

namespace {

struct Played {
  std::string screen;  // rows 1-41: row 42 says whether the option is on
  std::string lla;
  uint32_t gga, gsv, ncsum, syner;
};

// A CR LF capture played to its end with an LLA extraction.
Played play_to_end(const std::string& capture, std::vector<std::string> args) {
  NmeaRig rig(std::move(args));
  rig.run();
  rig.write_file("cap.nmea", capture);
  rig.press("r");
  rig.answer("cap.nmea");
  rig.run();
  rig.press("x");
  rig.answer("N");
  rig.answer("");
  rig.run();
  rig.press("p");
  rig.run();
  EXPECT_FALSE(rig.v.shell.playback);
  Played p;
  for (int row = 1; row <= 41; ++row) p.screen += rig.row(row) + "\n";
  p.lla = rig.read_file("LLA.TXT");
  p.gga = rig.count("GGA");
  p.gsv = rig.count("GSV");
  p.ncsum = rig.count("NCSUM");
  p.syner = rig.v.display.syner;
  return p;
}

}  // namespace

TEST(NmeaRelaxed, ACrLfCaptureReadsTheSameWithTheOptionOnAndOff) {
  SimOptions options;
  options.format = SimFormat::Nmea;
  std::vector<uint8_t> bytes = generate_capture_bytes(options, 120);
  const std::string capture(bytes.begin(), bytes.end());
  ASSERT_NE(capture.find("$GPGSV"), std::string::npos);
  Played strict = play_to_end(capture, {"-C1TN"});
  Played relaxed = play_to_end(capture, {"-C1TN", "--nmea-relaxed"});
  EXPECT_GT(strict.gga, 100u);
  EXPECT_GT(strict.gsv, 100u);
  EXPECT_GT(strict.lla.size(), 5000u);
  EXPECT_EQ(relaxed.screen, strict.screen);
  EXPECT_EQ(relaxed.lla, strict.lla);
  EXPECT_EQ(relaxed.gga, strict.gga);
  EXPECT_EQ(relaxed.gsv, strict.gsv);
  EXPECT_EQ(relaxed.ncsum, strict.ncsum);
  EXPECT_EQ(relaxed.syner, strict.syner);
}

TEST(NmeaRelaxed, ALiveStreamFromTheGpsPortIsReadRelaxedToo) {
  NmeaRig rig({"-C1TN", "--nmea-relaxed"});
  rig.run();
  const std::string bytes = ended(with_talker(kGga, "GN"), "\n") +
                            ended("GNRMC,123521,A,4807.038,N,01131.000,E,0.5,54.7,230394,,", "\r");
  rig.feed_gps(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  rig.run();
  EXPECT_EQ(rig.count("GGA"), 1u);
  EXPECT_EQ(rig.count("RMC"), 1u);
  EXPECT_EQ(rig.text(2, 31, 13), "* 12:35:21.00");
  EXPECT_EQ(rig.prompt().substr(0, 13), "$GNRMC,123521");
}
