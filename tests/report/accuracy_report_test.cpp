// The accuracy report on LLA files of simulated captures in every protocol: its figures
// against the same figures worked out here from the file, its pictures read back, its GPX
// track, and what it does with files it cannot take.
#include "report/report_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "report/report_files.h"

namespace {

struct Fix {
  double time, longitude, latitude, height, east, north, up;
};

// The fixes of an LLA file, read with nothing of the program: every line after the header
// that holds seven numbers.
std::vector<Fix> read_fixes(const std::string& text) {
  std::vector<Fix> fixes;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    Fix f{};
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &f.time, &f.longitude,
                    &f.latitude, &f.height, &f.east, &f.north, &f.up) == 7)
      fixes.push_back(f);
  }
  return fixes;
}

struct Expected {
  double mean[3], deviation[3];  // north, east, up
  double cep50, cep95, drms2, vertical95, largest;
};

// The figures as a test engineer's spreadsheet works them out: whole sorts, and ranks in
// integers (the k-th smallest with k = ceil(p·n)).
Expected expected_figures(const std::vector<Fix>& fixes) {
  Expected e{};
  const size_t n = fixes.size();
  const double Fix::*columns[3] = {&Fix::north, &Fix::east, &Fix::up};
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (const Fix& f : fixes) sum += f.*columns[c];
    e.mean[c] = sum / static_cast<double>(n);
    double squares = 0;
    for (const Fix& f : fixes) squares += std::pow(f.*columns[c] - e.mean[c], 2);
    e.deviation[c] = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : 0.0;
  }
  std::vector<double> r, v;
  double squares = 0;
  for (const Fix& f : fixes) {
    r.push_back(std::sqrt(f.east * f.east + f.north * f.north));
    v.push_back(std::fabs(f.up));
    squares += r.back() * r.back();
  }
  std::sort(r.begin(), r.end());
  std::sort(v.begin(), v.end());
  e.cep50 = r[(n + 1) / 2 - 1];
  e.cep95 = r[(95 * n + 99) / 100 - 1];
  e.vertical95 = v[(95 * n + 99) / 100 - 1];
  e.drms2 = 2 * std::sqrt(squares / static_cast<double>(n));
  e.largest = r.back();
  return e;
}

struct Protocol {
  const char* option;
  SimFamily family;
  SimFormat format;
  bool signs_removed;  // the file as the remove-sign answer Y writes it: no track
};

// The remove-sign answer's file from one written with the signs: the minus signs of the
// longitude and latitude columns become blanks, which keeps their widths.
std::string without_signs(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  double x[7];
  while (std::getline(in, line)) {
    const bool fix = std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &x[0], &x[1], &x[2],
                                 &x[3], &x[4], &x[5], &x[6]) == 7;
    const size_t lon = line.find('\t');  // the columns after the first and second tab
    const size_t end = fix ? line.find('\t', line.find('\t', lon + 1) + 1) : lon;
    for (size_t i = lon; fix && i < end; ++i)
      if (line[i] == '-') line[i] = ' ';
    out += line + "\n";
  }
  if (!text.empty() && text.back() != '\n') out.pop_back();
  return out;
}

constexpr Protocol kProtocols[] = {
    {"-C1TB", SimFamily::Talvex, SimFormat::Binary, false},
    {"-C1TN", SimFamily::Talvex, SimFormat::Nmea, false},
    {"-C1KB", SimFamily::Korvane, SimFormat::Binary, false},
    {"-C1KN", SimFamily::Korvane, SimFormat::Nmea, false},
    {"-C1TN", SimFamily::Talvex, SimFormat::Nmea, true},
};

std::string png_of(const TempFolder& folder, const std::string& svg) {
  ProgramRun r = run_in(folder.path, "rsvg-convert '" + svg + "' -o picture.png");
  EXPECT_EQ(r.status, 0) << svg << ": " << r.output;
  return folder.read("picture.png");
}

}  // namespace

TEST(AccuracyReport, FiguresFilesAndTrackOfEveryProtocol) {
  for (const Protocol& p : kProtocols) {
    SCOPED_TRACE(std::string(p.option) + (p.signs_removed ? ", signs removed" : ""));
    TempFolder folder("vestor-report");
    SimOptions sim;
    sim.family = p.family;
    sim.format = p.format;
    extract_lla(folder, sim, 240, p.option);
    if (p.signs_removed) folder.write("LLA.TXT", without_signs(folder.read("LLA.TXT")));
    const std::vector<Fix> fixes = read_fixes(folder.read("LLA.TXT"));
    ASSERT_GT(fixes.size(), 200u);
    const Expected e = expected_figures(fixes);

    ProgramRun run = run_vestor(folder.path, "--report LLA.TXT --json");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& json = run.output;
    EXPECT_EQ(json_number(json, "fixes"), static_cast<double>(fixes.size()));
    EXPECT_NEAR(json_number(json, "span_s"), fixes.back().time - fixes.front().time, 1e-3);
    const char* axes[3] = {"\"north\": {", "\"east\": {", "\"up\": {"};
    for (int c = 0; c < 3; ++c) {
      const std::string axis = json.substr(json.find(axes[c]));
      EXPECT_NEAR(json_number(axis, "mean_m"), e.mean[c], 2e-6) << axes[c];
      EXPECT_NEAR(json_number(axis, "deviation_m"), e.deviation[c], 2e-6) << axes[c];
    }
    EXPECT_NEAR(json_number(json, "cep50_m"), e.cep50, 2e-6);
    EXPECT_NEAR(json_number(json, "cep95_m"), e.cep95, 2e-6);
    EXPECT_NEAR(json_number(json, "drms2_m"), e.drms2, 2e-6);
    EXPECT_NEAR(json_number(json, "vertical95_m"), e.vertical95, 2e-6);
    EXPECT_NEAR(json_number(json, "largest_m"), e.largest, 2e-6);

    // The text a person reads says the same.
    ProgramRun text = run_vestor(folder.path, "--report LLA.TXT");
    char cep[64];
    std::snprintf(cep, sizeof cep, "CEP50 %.3f m, CEP95 %.3f m", e.cep50, e.cep95);
    EXPECT_NE(text.output.find(cep), std::string::npos) << text.output;

    for (const char* svg : {"LLA-scatter.svg", "LLA-series.svg"}) {
      EXPECT_EQ(run_in(folder.path, std::string("xmllint --noout ") + svg).status, 0) << svg;
      EXPECT_EQ(png_of(folder, svg).substr(1, 3), "PNG") << svg;
    }
    if (p.signs_removed) {
      EXPECT_FALSE(std::filesystem::exists(folder.at("LLA.gpx")));
      EXPECT_NE(json.find("\"gpx\": null"), std::string::npos);
      EXPECT_NE(text.output.find("no GPX track: the latitudes or longitudes were written "
                                 "without their signs"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(run_in(folder.path, "xmllint --noout LLA.gpx").status, 0);
    const std::string gpx = folder.read("LLA.gpx");
    size_t at = 0;
    for (const Fix& f : fixes) {
      char point[96];
      std::snprintf(point, sizeof point, "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.2f</ele>",
                    f.latitude, f.longitude, f.height);
      at = gpx.find(point, at);
      ASSERT_NE(at, std::string::npos) << point;
    }
    EXPECT_EQ(gpx.find("<time>"), std::string::npos);  // no --date, no times
  }
}

// Every drawn fix is where its offsets put it, and every fix is drawn: the picture's scale is
// read from its CEP50 circle, whose radius the file gives, and checked against its CEP95.
TEST(AccuracyReport, ScatterPointsStandWhereTheOffsetsPutThem) {
  TempFolder folder("vestor-report");
  extract_lla(folder, SimOptions{}, 300, "-C1TB");
  const std::vector<Fix> fixes = read_fixes(folder.read("LLA.TXT"));
  const Expected e = expected_figures(fixes);
  ASSERT_EQ(run_vestor(folder.path, "--report LLA.TXT").status, 0);
  std::vector<SvgPath> paths = svg_paths(folder.read("LLA-scatter.svg"));

  auto circle = [&](const std::string& rgb, double& cx, double& cy, double& radius) {
    auto it = std::find_if(paths.begin(), paths.end(),
                           [&](const SvgPath& p) { return painted_with(p, "stroke", rgb); });
    ASSERT_NE(it, paths.end()) << rgb;
    std::vector<SvgPoint> ends = it->subpaths.at(0);
    ends.erase(ends.begin());  // the start is also the last curve's end
    cx = cy = radius = 0;
    for (SvgPoint q : ends) cx += q.x / static_cast<double>(ends.size());
    for (SvgPoint q : ends) cy += q.y / static_cast<double>(ends.size());
    for (SvgPoint q : ends)
      radius += std::hypot(q.x - cx, q.y - cy) / static_cast<double>(ends.size());
  };
  double cx, cy, r50, cx95, cy95, r95;
  circle("rgb(80%,0%,0%)", cx, cy, r50);
  circle("rgb(90%,50%,0%)", cx95, cy95, r95);
  const double scale = r50 / e.cep50;  // points a metre
  EXPECT_NEAR(cx95, cx, 0.01);
  EXPECT_NEAR(cy95, cy, 0.01);
  EXPECT_NEAR(r95, e.cep95 * scale, 0.01);

  std::vector<SvgPoint> drawn;
  for (const SvgPath& p : paths) {
    if (!painted_with(p, "fill", "rgb(10%,30%,80%)")) continue;
    for (const std::vector<SvgPoint>& square : p.subpaths) {
      if (square.size() < 4) continue;  // the pen's last move
      SvgPoint centre{0, 0};
      for (size_t k = 0; k < 4; ++k) centre = {centre.x + square[k].x / 4, centre.y + square[k].y / 4};
      drawn.push_back(centre);
    }
  }
  ASSERT_FALSE(drawn.empty());
  auto nearest = [&](SvgPoint at) {
    double best = 1e9;
    for (SvgPoint d : drawn) best = std::min(best, std::hypot(d.x - at.x, d.y - at.y));
    return best;
  };
  std::vector<SvgPoint> expected;
  for (const Fix& f : fixes) expected.push_back({cx + f.east * scale, cy - f.north * scale});
  // Fixes on the same half point are drawn once.
  for (SvgPoint at : expected) EXPECT_LT(nearest(at), 0.75) << at.x << "," << at.y;
  for (SvgPoint d : drawn) {
    double best = 1e9;
    for (SvgPoint at : expected) best = std::min(best, std::hypot(d.x - at.x, d.y - at.y));
    EXPECT_LT(best, 0.01) << d.x << "," << d.y;
  }
}
