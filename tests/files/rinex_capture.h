// Simulated captures made into RINEX files in a rig's folder, for the RINEX tests: the
// capture with its true track, the batch extraction run there, and the files read back.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "../shell/batch_run.h"
#include "sim/capture_generation.h"

// A capture of the simulator logging 1102 into "cap.dat", its truth into "truth.txt".
inline void make_rinex_capture(const Rig& rig, SimOptions options, double seconds) {
  options.logged = {1102};
  const std::string truth = rig.dir + "/truth.txt";
  std::FILE* t = std::fopen(truth.c_str(), "w");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(write_capture_file(options, seconds, rig.dir + "/cap.dat", t), 0);
  std::fclose(t);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct Place {
  double latitude_deg = 0, longitude_deg = 0, height_m = 0;
};

// The solver's positions by second of week from "RINEX.OBS" and "RINEX.NAV" (single
// point, broadcast ionosphere, Saastamoinen troposphere, 5 degree mask); what it says of
// errors in `errors`. Its satellites of each epoch go to "sol.pos.stat".
inline std::map<long, Place> solve(const Rig& rig, std::string& errors) {
  rig.write_file("single.conf",
                 "pos1-posmode       =single\n"
                 "pos1-navsys        =1\n"
                 "pos1-elmask        =5\n"
                 "pos1-ionoopt       =brdc\n"
                 "pos1-tropopt       =saas\n"
                 "out-solformat      =llh\n"
                 "out-timeform       =tow\n"
                 "out-height         =ellipsoidal\n"
                 "out-outstat        =residual\n");
  const std::string command = "cd '" + rig.dir +
                              "' && rnx2rtkp -k single.conf -p 0 -sys G -o sol.pos "
                              "RINEX.OBS RINEX.NAV 2> solver.err";
  EXPECT_EQ(std::system(command.c_str()), 0);
  errors.clear();
  // Its progress lines end in carriage returns; what is left are its messages.
  for (const std::string& line : lines_of(rig.read_file("solver.err"))) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("error") != std::string::npos) errors += line + "\n";
  }
  std::map<long, Place> out;
  for (const std::string& line : lines_of(rig.read_file("sol.pos"))) {
    if (line.empty() || line[0] == '%') continue;
    int week = 0;
    double tow = 0;
    Place p;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &week, &tow, &p.latitude_deg,
                    &p.longitude_deg, &p.height_m) == 5)
      out[std::lround(tow)] = p;
  }
  return out;
}


struct SolverSight {
  double azimuth_deg = 0, elevation_deg = 0;
};

// The solver's azimuth and elevation of each satellite at second of week `tow`, by PRN, from
// the status file of the last solve().
inline std::map<int, SolverSight> solver_sky(const Rig& rig, long tow) {
  std::map<int, SolverSight> out;
  for (const std::string& line : lines_of(rig.read_file("sol.pos.stat"))) {
    int week = 0, prn = 0, frequency = 0;
    double t = 0;
    SolverSight s;
    if (std::sscanf(line.c_str(), "$SAT,%d,%lf,G%d,%d,%lf,%lf", &week, &t, &prn, &frequency,
                    &s.azimuth_deg, &s.elevation_deg) == 6 &&
        std::lround(t) == tow)
      out[prn] = s;
  }
  return out;
}
