// The report's reading of LLA files written here by hand: the figures of a file whose answer
// is known, the time across a week's and a day's end, the track's times, whether the signs
// were removed, and the files it refuses, with nothing written.
#include "report/report_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host/temp_folder.h"
#include "report/lla_file.h"
#include "report/lla_signs.h"

namespace {

constexpr const char* kHeader =
    "            Time \t Longitude \t   Latitude \t Altitude \t Delta Lon \t  Delta Lat \t"
    "Delta Alt\n";

// Longitude goes before latitude, in the header's order. Positions keep six decimals, so the steps
// of 0.00001 degree used below survive the printing; height and offsets keep two.
std::string lla_line(double time, double lon, double lat, double height, double east,
                     double north, double up) {
  char line[160];
  std::snprintf(line, sizeof line, "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n",
                time, lon, lat, height, east, north, up);
  return line;
}

struct ReportRun {
  int status;
  std::string out, err;
};

// Closes `f` when done, so a stream can be read back only once. The rewind is needed because
// writing leaves the position at the end of what was written.
std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
  std::fclose(f);
  return s;
}

// Runs the report inside the test process, with temporary files standing in for its output and
// error streams. Only arguments ending in .TXT are turned into paths in `folder`; any other path,
// such as an output folder, has to be passed in full.
ReportRun report(const TempFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "vestor");
  for (std::string& a : args)
    if (a.ends_with(".TXT")) a = folder.at(a);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = run_accuracy_report(args, out, err);
  return {status, contents(out), contents(err)};
}

// Twenty fixes k = 1...20 at k metres from the reference, east for odd k and north for even
// k, up ±k, the time running over the end of the GPS week after the ninth.
std::string twenty_fixes() {
  std::string text = kHeader;
  for (int k = 1; k <= 20; ++k) {
    // k = 9 gives 604799, k = 10 wraps to 0 and k = 20 gives 10.
    const double time = std::fmod(604790.0 + k, 604800.0);
    // One horizontal axis is always zero, so the distance is exactly k and the sorted distances
    // are 1 to 20, which lets percentiles be counted off by hand.
    const double east = k % 2 ? k : 0, north = k % 2 ? 0 : k, up = k % 2 ? -k : k;
    text += lla_line(time, -1.0 + k * 1e-5, 51.0 + k * 1e-5, 40.0 + k, east, north, up);
  }
  return text + "\nPERCENT NAV:  95.000\t NAV: 20\t TOTAL: 21\t";
}

}  // namespace

TEST(ReportInput, FiguresOfAFileWorkedOutByHand) {
  TempFolder folder("vestor-report");
  folder.write("RUN.TXT", twenty_fixes());
  ReportRun r = report(folder, {"--report", "RUN.TXT", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto number = [&](const std::string& key) {
    // The 3 steps over the key's two quotes and its colon.
    return std::strtod(r.out.c_str() + r.out.find("\"" + key + "\":") + key.size() + 3, nullptr);
  };
  EXPECT_EQ(number("fixes"), 20);
  EXPECT_DOUBLE_EQ(number("span_s"), 19.0);  // 604791 ... 604799, 0 ... 10
  EXPECT_DOUBLE_EQ(number("cep50_m"), 10.0);  // the 10th of 20
  EXPECT_DOUBLE_EQ(number("cep95_m"), 19.0);  // the 19th
  // That is twice the root of 143.5, about 23.958.
  EXPECT_NEAR(number("drms2_m"), 2 * std::sqrt(2870.0 / 20), 1e-6);  // Σk² = 2870
  // Fix 19 lies 19 m down, so this value needs the vertical errors ranked by size without their
  // sign.
  EXPECT_DOUBLE_EQ(number("vertical95_m"), 19.0);
  EXPECT_DOUBLE_EQ(number("largest_m"), 20.0);
  EXPECT_DOUBLE_EQ(number("largest_time"), 10.0);
  // Fix k is on line k + 1, after the header.
  EXPECT_EQ(number("largest_line"), 21);
  // The east mean would be 100 / 20 = 5.0 and the up mean 0.5, so 5.5 can only come from the north
  // offsets.
  EXPECT_NEAR(number("mean_m"), 5.5, 1e-9);  // north first: (2 + 4 + ... + 20) / 20
}

TEST(ReportInput, TrackTimesCountFromTheDateAcrossTheWeeksEnd) {
  TempFolder folder("vestor-report");
  folder.write("RUN.TXT", twenty_fixes());
  ASSERT_EQ(report(folder, {"--report", "RUN.TXT", "--date", "2027-01-03"}).status, 0);
  const std::string gpx = folder.read("RUN.gpx");
  // 2027-01-03 is a Sunday; 604,791 s after its midnight is Saturday 23:59:51.
  EXPECT_NE(gpx.find("<time>2027-01-09T23:59:51.000Z</time>"), std::string::npos) << gpx;
  // The tenth fix has time 0 again but must land a week after the given Sunday, not back on it.
  EXPECT_NE(gpx.find("<time>2027-01-10T00:00:00.000Z</time>"), std::string::npos);
  EXPECT_NE(gpx.find("<time>2027-01-10T00:00:10.000Z</time>"), std::string::npos);
  EXPECT_NE(gpx.find("<trkpt lat=\"51.000010\" lon=\"-0.999990\"><ele>41.00</ele>"),
            std::string::npos);
}

// A large drop is taken as a wrap and a small one is not. From 86399 to 0 a day is added, giving a
// step of 1 s; from 604799 to 0.5 a week is added, giving 1.5 s; from 100 to 99 nothing is added.
TEST(ReportInput, ElapsedTimeRunsOnOverTheDaysAndTheWeeksEnd) {
  auto elapsed = [](std::vector<double> times) {
    std::vector<LlaFix> fixes;
    for (double t : times) fixes.push_back({t, 0, 0, 0, 0, 0, 0, 0});
    return elapsed_times(fixes);
  };
  EXPECT_EQ(elapsed({86398, 86399, 0, 1}), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(elapsed({604799, 0.5, 1.5}), (std::vector<double>{0, 1.5, 2.5}));
  EXPECT_EQ(elapsed({100, 99, 101}), (std::vector<double>{0, -1, 1}));  // a step back stays
}

// Without its sign, a western or southern coordinate shrinks while its offset grows. One metre
// east of -0.5 at latitude 51.5 is about -0.4999855, written as 0.4999855, which looks like a move
// west. The southern case has a positive longitude, so there latitude alone must give the answer
// away.
TEST(ReportInput, SignsRemovedAreToldByTheOffsets) {
  struct Case {
    const char* what;
    double lat0, lon0;  // the signed position of the reference
    bool magnitudes;    // written without signs
    double motion;      // metres each fix moves north-east
    LlaSigns expected;
  };
  const Case cases[] = {
      {"west of Greenwich, signs kept", 51.5, -0.5, false, 1.0, LlaSigns::Kept},
      {"west of Greenwich, signs removed", 51.5, -0.5, true, 1.0, LlaSigns::Removed},
      {"south of the equator, signs removed", -33.9, 151.2, true, 1.0, LlaSigns::Removed},
      {"north and east, positive anyway", 48.1, 11.6, true, 1.0, LlaSigns::Kept},
      {"standing still", 48.1, 11.6, true, 0.0, LlaSigns::Unknown},
  };
  for (const Case& c : cases) {
    std::vector<LlaFix> fixes;
    for (int k = 0; k < 50; ++k) {
      // Metres to degrees on a sphere: the sign of each step is all that matters here.
      const double d = c.motion * k * std::sin(k);  // back and forth
      double lat = c.lat0 + d / 111000.0;
      // A degree of longitude shortens with the cosine of the latitude.
      double lon = c.lon0 + d / (111000.0 * std::cos(c.lat0 * M_PI / 180));
      if (c.magnitudes) lat = std::fabs(lat), lon = std::fabs(lon);
      // The same `d` serves as east and north offset, so position and offsets move together; with
      // no motion all fixes are equal and nothing can be compared.
      fixes.push_back({static_cast<double>(k), lon, lat, 0, d, d, 0, k + 2});
    }
    EXPECT_EQ(lla_signs(fixes), c.expected) << c.what;
  }
}

TEST(ReportInput, RefusesWhatIsNoLlaExtractionAndWritesNothing) {
  const std::string good = lla_line(100, -1, 51, 40, 1, 2, 3);
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"blank", "\n \n", "the file is empty"},
      {"another text", "hello\n", "the file is not an LLA extraction: line 1 is not its header"},
      {"only the header", kHeader, "the file holds no fixes"},
      {"a PV extraction", kHeader + lla_line(100, 3980000.0, -10000.0, 4970000.0, 0, 0, 0),
       "the file is not an LLA extraction: line 2 has no longitude and latitude"},
      {"a COV extraction", std::string(kHeader) + "  100.0 \t 1.2E+01 \t 3 \t 4 \t 5 \t 6 \t 7 \t 8 \t 9\n",
       "the file is not an LLA extraction: line 2 is not seven numbers"},
      {"a line cut short", kHeader + good + good + "  102.000000000 \t -1.000000 \t  51.0\n" + good,
       "line 4 does not parse: it is not seven numbers"},
      {"a latitude out of range", kHeader + good + lla_line(101, -1, 91, 40, 1, 2, 3),
       "line 3 does not parse: its longitude or latitude is out of range"},
      {"fixes after the summary",
       kHeader + good + "\nPERCENT NAV: 100.000\t NAV: 1\t TOTAL: 1\t\n" + good,
       "line 5 follows the summary line"},
  };
  for (const Case& c : cases) {
    TempFolder folder("vestor-report");
    folder.write("BAD.TXT", c.text);
    ReportRun r = report(folder, {"--report", "BAD.TXT"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    for (const char* name : {"BAD-scatter.svg", "BAD-series.svg", "BAD.gpx"})
      EXPECT_FALSE(std::filesystem::exists(folder.at(name))) << c.what << ": " << name;
  }
}

// Status 2 stands for a wrong command line, status 1 for files that cannot be read or written.
TEST(ReportInput, RefusesWrongArgumentsAndAnOutputFolderItCannotWriteIn) {
  TempFolder folder("vestor-report");
  folder.write("RUN.TXT", twenty_fixes());
  EXPECT_EQ(report(folder, {"--report", "MISSING.TXT"}).status, 1);
  EXPECT_EQ(report(folder, {"--report"}).status, 2);
  EXPECT_EQ(report(folder, {"--report", "RUN.TXT", "--date", "2027-02-30"}).status, 2);
  EXPECT_EQ(report(folder, {"--report", "RUN.TXT", "--colour"}).status, 2);
  // The folder does not exist, and the report is expected to fail rather than create it.
  ReportRun r = report(folder, {"--report", "RUN.TXT", "--output-dir", folder.at("none")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  // Nor may the output fall back to the LLA file's own folder.
  EXPECT_FALSE(std::filesystem::exists(folder.at("RUN-scatter.svg")));
  // Given a folder that exists, the files go there, named after the LLA file.
  std::filesystem::create_directory(folder.at("out"));
  ASSERT_EQ(report(folder, {"--report", "RUN.TXT", "--output-dir", folder.at("out")}).status, 0);
  for (const char* name : {"RUN-scatter.svg", "RUN-series.svg", "RUN.gpx"})
    EXPECT_TRUE(std::filesystem::exists(folder.at("out/") + name)) << name;
}
