// Reading an ephemeris, almanac and UTC report back: its sections by title, each a map of
// label name to value, and the check of a value against the parameter that was encoded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

// The report's sections by title, each a map of label name to the value read back.
inline std::map<std::string, std::map<std::string, double>> sections(const std::string& report) {
  std::map<std::string, std::map<std::string, double>> out;
  std::istringstream in(report);
  std::string line, title;
  while (std::getline(in, line)) {
    if (line.find(" Data for SV ") != std::string::npos || line.find("UTC Data") != std::string::npos) {
      title = line.substr(line.find_first_not_of("\t "));
      continue;
    }
    const size_t dots = line.find("..");
    if (dots == std::string::npos || title.empty()) continue;
    out[title][line.substr(0, dots)] = std::stod(line.substr(line.find_last_of('.', 45) + 1));
  }
  return out;
}

// The value read back is the parameter within half the field's step (and the six digits the
// report prints).
inline void expect_near(const std::map<std::string, double>& got, const char* name,
                        double want, double step) {
  auto it = got.find(name);
  ASSERT_NE(it, got.end()) << name;
  EXPECT_NEAR(it->second, want, step / 2 + std::fabs(want) * 1e-5 + 1e-30) << name;
}

