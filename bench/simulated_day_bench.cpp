// A simulated day: 86,400 s of the simulated receiver's output at 1 Hz (every message it
// logs) through the main loop of the headless rig, on the rig's clock. The figure is the
// resident memory at the end against the memory after the first simulated minute; the plain
// reference is the same bytes through the frame collector alone. It leaves out the terminal,
// the serial device and the real clock: the rig stands in for them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "dispatch/frame_collector.h"
#include "rig/rig.h"
#include "sim/receiver_sim.h"

namespace {

long resident_kib() {
  long kib = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
  }
  return kib;
}

constexpr int kDaySeconds = 86400;

void BM_RigSimulatedDayThroughMainLoop(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.v.shell.inter_message_delay = 0.0f;  // the pacing waits on the rig's clock anyway
    rig.start();
    rig.run();
    SimReceiver sim;
    sim_power_on(sim, SimOptions{});
    std::vector<uint8_t> bytes;
    long after_minute = 0;
    double total = 0;
    for (int s = 1; s <= kDaySeconds; ++s) {
      bytes.clear();
      sim_step_to(sim, s, bytes);
      total += static_cast<double>(bytes.size());
      // Fed in pieces the ring holds, as a serial line delivers them.
      for (size_t at = 0; at < bytes.size(); at += 4096) {
        rig.feed_gps({bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 4096))});
        rig.run();
      }
      rig.clock.advance(1.0);
      if (s == 60) after_minute = resident_kib();
    }
    long at_end = resident_kib();
    state.counters["rss_after_minute_kib"] = static_cast<double>(after_minute);
    state.counters["rss_at_end_kib"] = static_cast<double>(at_end);
    state.counters["rss_growth_percent"] =
        100.0 * static_cast<double>(at_end - after_minute) / static_cast<double>(after_minute);
    state.counters["bytes"] = total;
    state.counters["quit"] = rig.v.shell.quit ? 1 : 0;
  }
}
BENCHMARK(BM_RigSimulatedDayThroughMainLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The reference: the same day's bytes through the frame collector only.
void BM_SimulatedDayCollectorOnly(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.v.shell.inter_message_delay = 0.0f;
    rig.start();
    SimReceiver sim;
    sim_power_on(sim, SimOptions{});
    std::vector<uint8_t> bytes;
    for (int s = 1; s <= kDaySeconds; ++s) {
      bytes.clear();
      sim_step_to(sim, s, bytes);
      for (uint8_t b : bytes) consume_binary_byte(rig.v, b);
    }
  }
}
BENCHMARK(BM_SimulatedDayCollectorOnly)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
