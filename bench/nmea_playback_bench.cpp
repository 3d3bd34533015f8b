// NMEA playback speed: a 50 MB TALVEX NMEA capture (GGA, GSA, GSV, RMC and VTG each second,
// the mix of real receivers' logs) played through the main loop, the sentence collector, the
// handlers and the screen model, with the inter-message delay at its smallest (0) and an LLA
// extraction open. In the same run, the reference: a plain loop over the same bytes that only
// exclusive-ors the bytes between '$' and '*'. The ratio of the two is the figure to watch.
//
// It runs on the headless rig: its keyboard, clock and display cost nothing and the screen is
// never presented, so it measures the decoding path alone, not what a user gets on a terminal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "playback_timing.h"
#include "sim/receiver_sim.h"

namespace {

constexpr size_t kCaptureBytes = 50u << 20;

struct Capture {
  std::string bytes;
  size_t sentences = 0;
};

const Capture& capture_file() {
  static const Capture made = [] {
    SimOptions o;
    o.format = SimFormat::Nmea;
    SimReceiver sim;
    sim_power_on(sim, o);
    for (SimSentence quiet : {SimSentence::Zda, SimSentence::Zch, SimSentence::Dgp, SimSentence::Rid})
      sim.nmea.logs[static_cast<size_t>(quiet)].on = false;
    Capture c;
    c.bytes.reserve(kCaptureBytes + 4096);
    std::vector<uint8_t> out;
    while (c.bytes.size() < kCaptureBytes) {
      out.clear();
      sim_step_to(sim, sim.now + 600.0, out);
      c.bytes.append(out.begin(), out.end());
    }
    for (char ch : c.bytes) c.sentences += ch == '$';
    return c;
  }();
  return made;
}

const std::string& capture() { return capture_file().bytes; }

void prepare(Rig& rig) {
  rig.start({"-C1TN"});
  rig.run();
  rig.write_file("cap.nmea", capture());
  rig.press("r");
  rig.answer("cap.nmea");
  rig.press("x");
  rig.answer("N");
  rig.answer("LLA.TXT");
  rig.run();
}

void BM_RigNmeaPlaybackWithLlaExtraction(benchmark::State& state) {
  time_whole_playbacks(state, prepare, capture().size());
  state.counters["sentences"] = benchmark::Counter(
      static_cast<double>(state.iterations() * capture_file().sentences), benchmark::Counter::kIsRate);
  state.SetLabel("rig: no terminal, no real keyboard or clock");
}

// The reference: the checksum of every sentence and nothing else.
void BM_PlainChecksumLoop(benchmark::State& state) {
  const std::string& bytes = capture();
  for (auto _ : state) {
    unsigned sum = 0, total = 0;
    bool inside = false;
    for (char ch : bytes) {
      if (ch == '$') {
        inside = true;
        total += sum;
        sum = 0;
      } else if (ch == '*') {
        inside = false;
      } else if (inside) {
        sum ^= static_cast<unsigned char>(ch);
      }
    }
    benchmark::DoNotOptimize(total + sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_RigNmeaPlaybackWithLlaExtraction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainChecksumLoop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
