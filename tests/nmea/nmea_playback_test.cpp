// An NMEA capture played back: sentence by sentence with ".", back with ",", and the LLA
// extraction it writes, compared line for line with values computed here.
#include <gtest/gtest.h>

#include <sstream>

#include "nmea_test_sentences.h"
#include "shown/position_offsets.h"

namespace {

struct NmeaPlaybackRig : NmeaRig {
  explicit NmeaPlaybackRig(std::vector<std::string> args = {"-C1TN"}) : NmeaRig(std::move(args)) {
    run();
  }
  void key(std::string_view name) {
    press(name);
    run();
  }
  void play(const std::string& bytes) {
    write_file("cap.nmea", bytes);
    press("r");
    answer("cap.nmea");
    run();
  }
};

std::string sentences(std::initializer_list<std::string_view> bodies) {
  std::string s;
  for (std::string_view b : bodies) s += nmea(b);
  return s;
}

std::string gga(const char* time) {
  return std::string("GPGGA,") + time + ",5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,";
}

}  // namespace

TEST(NmeaPlayback, StepsForwardAndBackSentenceBySentence) {
  NmeaPlaybackRig rig;
  rig.play("junk" + sentences({gga("120000"), gga("120001"), gga("120002"), gga("120003")}));
  EXPECT_EQ(rig.count("GGA"), 0u) << "paused at the start";
  auto shown_time = [&] { return rig.text(2, 31, 13); };
  rig.key(".");
  EXPECT_EQ(shown_time(), "* 12:00:00.00");
  rig.key(".");
  rig.key(".");
  EXPECT_EQ(shown_time(), "* 12:00:02.00");
  EXPECT_EQ(rig.prompt().substr(0, 14), "$GPGGA,120002,");
  rig.key(",");  // the last sentence again
  EXPECT_EQ(shown_time(), "* 12:00:02.00");
  rig.key(",");
  EXPECT_EQ(shown_time(), "* 12:00:01.00");
  rig.key(".");
  EXPECT_EQ(shown_time(), "* 12:00:02.00");
  EXPECT_EQ(rig.count("NCSUM"), 0u);
  EXPECT_EQ(rig.v.display.syner, 0u) << "bytes before the first sentence are no sync error";
}

// The line carries the signed latitude and longitude, as the binary protocols' lines do (the
// fixes are west of Greenwich); the remove-sign answer Y writes their magnitudes.
TEST(NmeaPlayback, LlaExtractionLineForLine) {
  for (const char* protocol : {"-C1TN", "-C1KN"})
    for (const bool remove_sign : {false, true}) {
      SCOPED_TRACE(std::string(protocol) + (remove_sign ? ", signs removed" : ", signs kept"));
      NmeaPlaybackRig rig({protocol});
      rig.play(sentences({
          gga("120000"),
          "GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1",               // same time: no line
          "GPRMC,120000,A,5128.6757,N,00000.0872,W,1.5,90.0,010324,,",  // height 0, same time
          gga("120001"),
          "GPGLL,5128.6800,N,00000.0900,W,120002,A",  // after a GGA: height 0
          "GPGGA,120003,,,,,0,00,,,M,,M,,",           // no fix: filtered
          "GPXYZ,1",                                  // unknown: counted in the total only
      }));
      // Extraction starts once the playback is open (a new playback closes an extraction file).
      rig.press("x");
      rig.answer(remove_sign ? "Y" : "N");  // the line type is not asked in NMEA
      rig.answer("");  // LLA.TXT
      rig.run();
      rig.key("p");  // run to the end of the file
      ASSERT_FALSE(rig.v.shell.playback);

      struct Fix {
        double time, latitude, longitude, height;
      };
      const double lat1 = 51 + 28.6757 / 60, lon1 = 0.0872 / 60;
      const Fix fixes[] = {{43200, lat1, lon1, 45.9},
                           {43201, lat1, lon1, 45.9},
                           {43202, 51 + 28.68 / 60, 0.09 / 60, 0.0}};
      std::ostringstream expected;
      char line[256];
      std::snprintf(line, sizeof line, "%16s \t%10s \t%11s \t%9s \t%10s \t%11s \t%9s\n", "Time",
                    "Longitude", "Latitude", "Altitude", "Delta Lon", "Delta Lat", "Delta Alt");
      expected << line;
      const ConfigState& c = rig.v.config;
      for (const Fix& f : fixes) {
        double east = 0, north = 0, up = 0;
        position_offsets(f.latitude, -f.longitude, f.height, c.reference_latitude,
                         c.reference_longitude, east, north, up);
        std::snprintf(line, sizeof line,
                      "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n", f.time, remove_sign ? f.longitude : -f.longitude, f.latitude, f.height, east,
                      north, up - c.reference_height);
        expected << line;
      }
      expected << "\nPERCENT NAV:  71.000\t NAV: 5\t TOTAL: 7\t";
      EXPECT_EQ(rig.read_file("LLA.TXT"), expected.str());
    }
}
