// The accuracy report on a day's LLA file: 86,400 fixes of the simulated receiver, extracted
// from a simulated day's capture by the batch extraction, then reported with both pictures and
// the GPX track written. The figure to hold is the report's time, under a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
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

void BM_ReportOfADaysFixes(benchmark::State& state) {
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
  std::error_code ec;
  std::filesystem::remove_all(day.dir, ec);
}
BENCHMARK(BM_ReportOfADaysFixes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
