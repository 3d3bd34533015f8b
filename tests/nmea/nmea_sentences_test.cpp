// Command sentences byte for byte: the checksum, the upper-casing, the line end, the texts of
// the query and log controls in both receiver families, and what a send shows and counts.
#include "nmea/nmea_sentences.h"

#include <gtest/gtest.h>

#include "nmea_test_sentences.h"

TEST(NmeaSentences, CompletedWithChecksumAndLineEnd) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"$A", "$A*41\r\n"},
      {"$", "$*00\r\n"},
      {"$iigpq,gga", "$IIGPQ,GGA*2B\r\n"},
      {"$az{`@[", "$AZ{`@[*1B\r\n"},  // a to z only: the neighbours of both ends stay
      {"$IIGPQ,GGA", "$IIGPQ,GGA*2B\r\n"},
      {"$PTQXLOG,???,V,", "$PTQXLOG,???,V,*0C\r\n"},
      {"$PTQXIPRO,0,XBIN", "$PTQXIPRO,0,XBIN*24\r\n"},
      {"$PTQXFTST,RES,FTST", "$PTQXFTST,RES,FTST*49\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(complete_nmea_sentence(c.text), c.bytes) << c.text;
  // A body too long for the send buffer is cut so that the whole sentence fits 80 characters.
  std::string longest = complete_nmea_sentence("$" + std::string(100, 'B'));
  EXPECT_EQ(longest.size(), 80u);
  EXPECT_EQ(longest.substr(75), "*00\r\n");
}

TEST(NmeaSentences, CommandTexts) {
  EXPECT_EQ(nmea_query_text("GGA"), "$IIGPQ,GGA");
  EXPECT_EQ(nmea_log_text("GGA", 'A', 1), "$PTQXLOG,GGA,A,1");
  EXPECT_EQ(nmea_log_text("???", 'A', 5), "$PTQXLOG,???,V,");
  EXPECT_EQ(nmea_log_text("gsv", 'v', -2), "$PTQXLOG,gsv,v,-2");
  EXPECT_EQ(nmea_ilog_text("GGA", 'A', false, 'T', 1, 0), "$PTQXILOG,GGA,A,,,");
  EXPECT_EQ(nmea_ilog_text("GGA", 'V', true, 'T', 5, 2), "$PTQXILOG,GGA,V,T,5,2");
  EXPECT_EQ(nmea_ilog_text("RMC", 0, true, 'U', 0, 0), "$PTQXILOG,RMC,,U,0,0");
  EXPECT_EQ(nmea_ilog_text("???", 'A', true, 'T', 1, 0), "$PTQXILOG,???,V,,,");
}

TEST(NmeaSentences, SendShowsAndCountsAndRecordsEveryByte) {
  NmeaRig rig;
  rig.run();  // the GPS port opens
  rig.take_sent_gps();
  send_counted_nmea(rig.v, "Q", nmea_query_text("gga"));
  std::vector<uint8_t> sent = rig.take_sent_gps();
  EXPECT_EQ(std::string(sent.begin(), sent.end()), "$IIGPQ,GGA*2B\r\n");
  EXPECT_EQ(rig.text(20, 70, 9), "NMEA SENT");
  EXPECT_EQ(rig.prompt(), "$IIGPQ,GGA*2B" + std::string(66, ' '));
  EXPECT_EQ(rig.count("Q"), 1u);
  EXPECT_EQ(rig.text(3, 62, 17), "Q               1");
}

TEST(NmeaSentences, DefaultLogSetsOfBothFamilies) {
  NmeaDefaultLogs korvane = nmea_default_logs(KorvaneNmea);
  ASSERT_EQ(korvane.sentences.size(), 6u);
  EXPECT_STREQ(korvane.counter, "LOG");
  EXPECT_STREQ(korvane.sentences[0], "$PTQXLOG,GLL,A,1");
  EXPECT_STREQ(korvane.sentences[5], "$PTQXLOG,ZDA,A,0");
  NmeaDefaultLogs talvex = nmea_default_logs(TalvexNmea);
  EXPECT_STREQ(talvex.counter, "ILOG");
  EXPECT_STREQ(talvex.sentences[0], "$PTQXILOG,RID,A,T,0,0");
  EXPECT_STREQ(talvex.sentences[3], "$PTQXILOG,GSV,A,T,2,0");
}
