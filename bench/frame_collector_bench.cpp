// Receive assembly speed over a recorded-like stream of TALVEX frames: the collector alone
// (no binary protocol selected, so frames are checked but not dispatched), and collector,
// dispatch and counter table painted into the text screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "binproto/frame_checksum.h"
#include "console/timing.h"
#include "dispatch/frame_collector.h"
#include "rig/rig.h"

namespace {

// About 1 MB of the messages a navigating receiver sends each second.
std::vector<uint8_t> talvex_stream() {
  struct Message {
    uint16_t number;
    size_t data_words;
  };
  const Message second[] = {{1000, 55}, {1002, 51}, {1003, 51}, {1005, 25},
                            {1007, 154}, {1009, 22}, {1012, 22}};
  std::vector<uint8_t> stream;
  uint32_t tag = 1000;
  while (stream.size() < (1u << 20)) {
    for (const Message& m : second) {
      std::vector<uint16_t> data(m.data_words);
      for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint16_t>(tag * 31 + i * 7);
      data[0] = static_cast<uint16_t>(tag & 0xFFFF);
      data[1] = static_cast<uint16_t>(tag >> 16);
      auto frame = encode_binary_frame(m.number, 0x0700, data);
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    stream.push_back(0x00);  // a stray byte between seconds
    ++tag;
  }
  return stream;
}

void run_stream(benchmark::State& state, ProtocolMode protocol) {
  const std::vector<uint8_t> stream = talvex_stream();
  Rig rig;
  rig.start();
  rig.v.shell.protocol = protocol;
  rig.v.shell.menu_shown = false;
  rig.v.shell.run_start_time = wall_clock_seconds(rig.v);
  rig.v.shell.inter_message_delay = 0.0f;  // no pacing after each frame: assembly speed only
  for (auto _ : state) {
    for (uint8_t b : stream) consume_binary_byte(rig.v, b);
    benchmark::DoNotOptimize(rig.v.bin.rx_frame.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}

void BM_FrameCollectorAlone(benchmark::State& state) { run_stream(state, TalvexNmea); }
void BM_FrameCollectorDispatchAndTable(benchmark::State& state) { run_stream(state, TalvexBinary); }

}  // namespace

BENCHMARK(BM_FrameCollectorAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCollectorDispatchAndTable)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
