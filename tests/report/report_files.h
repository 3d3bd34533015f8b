// What the report tests share: LLA files extracted from simulated captures, the real program
// run on them, numbers read out of its JSON, and the path elements of an SVG.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/temp_folder.h"
#include "shell/batch_xtract.h"
#include "sim/capture_generation.h"

// The LLA file of `seconds` of the simulator's output in the protocol `option` (-C...)
// selects, extracted by the batch extraction into `folder` as LLA.TXT.
inline void extract_lla(const TempFolder& folder, const SimOptions& sim, double seconds,
                        const std::string& option) {
  ASSERT_EQ(write_capture_file(sim, seconds, folder.at("cap.dat")), 0);
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  int status = run_batch_extraction({"vestor", "--xtract=LLA", "cap.dat", option});
  std::filesystem::current_path(before);
  ASSERT_EQ(status, 0);
}

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Runs a command in `dir` through the shell; its output and exit status.
inline ProgramRun run_in(const std::string& dir, const std::string& command) {
  ProgramRun r;
  std::string line = "cd '" + dir + "' && " + command + " 2>&1";
  std::FILE* p = ::popen(line.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline ProgramRun run_vestor(const std::string& dir, const std::string& args) {
  return run_in(dir, std::string("'") + VESTOR_BINARY + "' " + args);
}

// The number after "key": in a JSON text; NaN when the key is missing.
inline double json_number(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nan("");
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

struct SvgPoint {
  double x, y;
};

// A <path> element of the SVG: how it is painted, and its subpaths' points (for a curve its
// end point only).
struct SvgPath {
  std::string paint;  // the tag without its path data, spaces removed
  std::vector<std::vector<SvgPoint>> subpaths;
};

// True when `path` is filled or stroked (`how`) with `rgb`, as "rgb(10%,30%,80%)": cairo
// writes it in a style attribute or, in newer versions, as an attribute of its own.
inline bool painted_with(const SvgPath& path, const std::string& how, const std::string& rgb) {
  return path.paint.find(how + ":" + rgb) != std::string::npos ||
         path.paint.find(how + "=\"" + rgb + "\"") != std::string::npos;
}

inline std::vector<SvgPath> svg_paths(const std::string& svg) {
  std::vector<SvgPath> paths;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
    std::string tag = svg.substr(at, svg.find('>', at) - at);
    SvgPath path;
    size_t d = tag.find(" d=\"");
    std::string data;
    if (d != std::string::npos) {
      size_t end = tag.find('"', d + 4);
      data = tag.substr(d + 4, end - d - 4);
      tag.erase(d, end + 1 - d);
    }
    for (char c : tag)
      if (c != ' ') path.paint += c;
    const char* p = data.c_str();
    char command = 0;
    int curve_point = 0;
    while (*p != 0) {
      while (*p == ' ') ++p;
      if (*p == 0) break;
      if (std::isalpha(static_cast<unsigned char>(*p))) {
        command = *p++;
        curve_point = 0;
        if (command == 'M') path.subpaths.emplace_back();
        continue;
      }
      char* end = nullptr;
      double x = std::strtod(p, &end);
      double y = std::strtod(end, &end);
      p = end;
      // A curve's three points: only the third, its end, lies on the shape.
      if (command == 'C' && ++curve_point % 3 != 0) continue;
      if (!path.subpaths.empty()) path.subpaths.back().push_back({x, y});
    }
    paths.push_back(path);
  }
  return paths;
}
