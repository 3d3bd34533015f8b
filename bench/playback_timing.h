// Timing whole playbacks through the rig: each iteration builds a fresh program, lets `prepare`
// load a capture as a paused playback with an extraction open (outside the timing), and times
// the main loop until the playback has ended.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "rig/rig.h"
#include "shell/main_loop.h"

template <typename Prepare>
void time_whole_playbacks(benchmark::State& state, Prepare prepare, size_t capture_bytes) {
  std::unique_ptr<Rig> rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();  // the previous program and its files go outside the timing
    rig = std::make_unique<Rig>();
    prepare(*rig);
    rig->v.shell.inter_message_delay = 0.0f;  // the smallest delay
    rig->v.shell.pause = false;
    state.ResumeTiming();
    while (rig->v.shell.playback) main_loop_pass(rig->v);
    benchmark::DoNotOptimize(rig->screen.cell(14, 6));
  }
  rig.reset();  // after the timed loop
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * capture_bytes));
}
