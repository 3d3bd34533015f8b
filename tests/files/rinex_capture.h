// Simulated captures made into RINEX files in a rig's folder, for the RINEX tests: the
// capture with its true track, the batch extraction run there, and the files read back.
#pragma once

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/batch_xtract.h"
#include "sim/capture_generation.h"

// Runs `vestor ARGS` as the batch extraction in the rig's folder.
inline int batch_in(const Rig& rig, std::vector<std::string> args) {
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir);
  args.insert(args.begin(), "vestor");
  int status = run_batch_extraction(args);
  std::filesystem::current_path(before);
  return status;
}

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
