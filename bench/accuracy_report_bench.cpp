// The accuracy report on a day's LLA file: 86,400 fixes of the simulated receiver, extracted
// from a simulated day's capture by the batch extraction, then reported with both pictures and
// the GPX track written. The figure to hold is the report's time, under a second.
// BM_RealProgramReport runs the built vestor --report as its own process, each round beside a
// plain reference on the same file (reading it and converting its numbers with strtod), and
// gives the ratio of the two; BM_RigReport calls the report in this process and so leaves out
// the program's start and exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "report/report_command.h"
#include "shell/batch_xtract.h"
#include "sim/capture_generation.h"

namespace {

constexpr double kDaySeconds = 86400.0;

struct DayFile {
  std::string dir;
  long fixes = 0;
};

const DayFile& day_file() {
  static DayFile day = [] {
    DayFile d;
    std::string dir = (std::filesystem::temp_directory_path() / "vestor-report-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) return d;
    // One more minute than a day: the receiver navigates after its first few seconds.
    if (write_capture_file(SimOptions{}, kDaySeconds + 60.0, dir + "/day.dat") != 0) return d;
    auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    int status = run_batch_extraction({"vestor", "--xtract=LLA", "day.dat", "-C1TB"});
    std::filesystem::current_path(before);
    if (status != 0) return d;
    std::filesystem::remove(dir + "/day.dat");
    d.dir = dir;
    if (std::FILE* f = std::fopen((dir + "/LLA.TXT").c_str(), "r")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) d.fixes += c == '\n';
      std::fclose(f);
      d.fixes -= 3;  // the header, the blank line and the summary
    }
    return d;
  }();
  return day;
}

// The plain reference: every line read and each of its numbers converted, nothing kept.
double plain_read(const std::string& path) {
  double sum = 0.0;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return sum;
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    char* p = line;
    for (char* end = nullptr;; p = end) {
      double x = std::strtod(p, &end);
      if (end == p) break;
      sum += x;
    }
  }
  std::fclose(f);
  return sum;
}

double seconds_of(const auto& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RealProgramReport(benchmark::State& state) {
  const DayFile& day = day_file();
  if (day.dir.empty()) {
    state.SkipWithError("the day's LLA file could not be made");
    return;
  }
  const std::string command = std::string("'") + VESTOR_BINARY + "' --report '" + day.dir +
                              "/LLA.TXT' > /dev/null";
  double best_program = 1e9, best_plain = 1e9;
  for (auto _ : state) {
    double plain = seconds_of([&] { benchmark::DoNotOptimize(plain_read(day.dir + "/LLA.TXT")); });
    int status = 0;
    double program = seconds_of([&] { status = std::system(command.c_str()); });
    if (status != 0) state.SkipWithError("vestor --report failed");
    best_plain = std::min(best_plain, plain);
    best_program = std::min(best_program, program);
  }
  state.counters["fixes"] = static_cast<double>(day.fixes);
  state.counters["plain_read_ms"] = best_plain * 1000.0;
  state.counters["ratio_plain_over_program"] = best_plain / best_program;
}
BENCHMARK(BM_RealProgramReport)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RigReport(benchmark::State& state) {
  state.SetLabel("in this process: no program start or exit");
  const DayFile& day = day_file();
  if (day.dir.empty()) {
    state.SkipWithError("the day's LLA file could not be made");
    return;
  }
  std::FILE* null = std::fopen("/dev/null", "w");
  const std::vector<std::string> args{"vestor", "--report", day.dir + "/LLA.TXT"};
  for (auto _ : state) {
    if (run_accuracy_report(args, null, stderr) != 0) state.SkipWithError("the report failed");
  }
  std::fclose(null);
  state.counters["fixes"] = static_cast<double>(day.fixes);
  for (const char* name : {"LLA-scatter.svg", "LLA-series.svg", "LLA.gpx"})
    state.counters[std::string(name) + "_kib"] =
        static_cast<double>(std::filesystem::file_size(day.dir + "/" + name)) / 1024.0;
}
BENCHMARK(BM_RigReport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!day_file().dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(day_file().dir, ec);
  }
  return 0;
}
