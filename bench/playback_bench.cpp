// Playback speed on the headless rig: a 50 MB capture of TALVEX navigation frames played
// through the main loop, the decoders and the screen model, with the inter-message delay at its
// smallest (0, as after enough "=" presses) and an LLA extraction open. Also the time from
// resuming a paused playback to the first message on the screen.
//
// The rig's keyboard, clock and display cost nothing and the screen is never presented, so
// this measures the decoding path alone, not what a user gets: real_program_bench measures
// the real program on a terminal.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "binproto/frame_checksum.h"
#include "playback_timing.h"
#include "rig/rig.h"
#include "shell/main_loop.h"

namespace {

constexpr size_t kCaptureBytes = 50u << 20;

// Geodetic (1000) and earth-centred (1001) solutions and the channel summary (1002), as a
// navigating receiver sends them each second.
struct Capture {
  std::string bytes;
  size_t messages = 0;
};

const Capture& capture_file() {
  static const Capture made = [] {
    struct Message {
      uint16_t number;
      size_t data_words;
    };
    const Message second[] = {{1000, 49}, {1001, 48}, {1002, 45}};
    Capture c;
    std::string& out = c.bytes;
    out.reserve(kCaptureBytes + 512);
    uint32_t tag = 1;
    while (out.size() < kCaptureBytes) {
      for (const Message& m : second) {
        std::vector<uint16_t> data(m.data_words);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint16_t>(tag * 13 + i);
        data[0] = static_cast<uint16_t>(tag & 0xFFFF);
        data[1] = static_cast<uint16_t>(tag >> 16);
        auto frame = encode_binary_frame(m.number, 0x0700, data);
        out.append(frame.begin(), frame.end());
        ++c.messages;
      }
      ++tag;
    }
    return c;
  }();
  return made;
}

const std::string& capture() { return capture_file().bytes; }
size_t message_count() { return capture_file().messages; }

// A program with the capture loaded as a paused playback and an LLA extraction open.
void prepare(Rig& rig) {
  rig.start();
  rig.run();
  rig.write_file("nav.dat", capture());
  rig.press("r");
  rig.answer("nav.dat");
  rig.press("x");
  rig.answer("LLA");
  rig.answer("N");
  rig.answer("LLA.TXT");
  rig.run();
  rig.v.shell.inter_message_delay = 0.0f;
  rig.v.shell.pause = false;
}

void BM_RigPlaybackWithLlaExtraction(benchmark::State& state) {
  time_whole_playbacks(state, prepare, capture().size());
  state.counters["messages"] = benchmark::Counter(
      static_cast<double>(state.iterations() * message_count()), benchmark::Counter::kIsRate);
}

void BM_RigResumeToFirstScreen(benchmark::State& state) {
  std::unique_ptr<Rig> rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();
    rig = std::make_unique<Rig>();
    prepare(*rig);
    state.ResumeTiming();
    // Until the first frame has been decoded and shown.
    while (rig->v.bin.frame_copy[1] == 0) main_loop_pass(rig->v);
    benchmark::DoNotOptimize(rig->screen.cell(6, 36));
  }
  rig.reset();  // after the timed loop
}

}  // namespace

BENCHMARK(BM_RigPlaybackWithLlaExtraction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RigResumeToFirstScreen)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK_MAIN();
