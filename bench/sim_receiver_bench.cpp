// How fast the simulator produces output, and what the real-time simulator costs at idle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include "sim/capture_generation.h"
#include "sim/demo.h"

namespace {

// One simulated hour of receiver output, generated as fast as possible.
void BM_SimulatedHour(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = generate_capture_bytes(SimOptions{}, 3600.0);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["sim_s_per_s"] =
      benchmark::Counter(3600.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulatedHour)->Unit(benchmark::kMillisecond);

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The demo receiver in real time on its pseudo-terminal with nobody reading, for five
// seconds: the share of one core it takes.
void BM_DemoReceiverIdleCpu(benchmark::State& state) {
  for (auto _ : state) {
    DemoReceiver demo;
    start_demo_receiver(demo);
    double before = cpu_seconds();
    sleep(5);
    double used = cpu_seconds() - before;
    stop_demo_receiver(demo);
    state.counters["cpu_percent"] = 100.0 * used / 5.0;
  }
}
BENCHMARK(BM_DemoReceiverIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
