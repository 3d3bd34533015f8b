// The serial link on a pseudo-terminal: how fast the reader stores bytes into the GPS ring
// with the main loop's consumer keeping up, and what an open port costs while nothing arrives.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "rig/real_serial_program.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

struct PtyProgram : RealSerialProgram {
  int master = -1;
  int slave = -1;

  PtyProgram() {
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    v.serial.com_device[1] = name;
    v.serial.gps.baud = 115200;
    open_gps_port(v);
  }
  ~PtyProgram() {
    close_gps_port(v);
    ::close(master);
    ::close(slave);
  }
};

double process_cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// 10 MB written into the pty as fast as the link takes them with the consumer keeping up: the
// writer stays at most kWindow bytes ahead of what the consumer has taken, so the ring is never
// lapped (a writer that runs free outpaces any consumer of single bytes and overwrites whole
// rings, which is the ring's rule, not a loss of the link). The pattern counts modulo 251, so a
// lost or doubled byte, and a lost lap of 8,192 bytes too, shows as a pattern break.
void BM_PtyReceiveIntoGpsRing(benchmark::State& state) {
  const size_t total = 10u * 1000u * 1000u;
  const size_t kWindow = GpsRing::kSize / 2;
  PtyProgram p;
  if (!p.serial.answering(PortSlot::Gps)) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  double breaks = 0;
  double lost = 0;
  for (auto _ : state) {
    std::atomic<size_t> taken{0};
    std::thread writer([&] {
      std::vector<uint8_t> chunk(1024);
      size_t sent = 0;
      while (sent < total) {
        size_t n = std::min(chunk.size(), total - sent);
        if (sent + n - taken.load(std::memory_order_acquire) > kWindow) {
          std::this_thread::yield();
          continue;
        }
        for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>((sent + i) % 251);
        ssize_t w = ::write(p.master, chunk.data(), n);
        if (w > 0) sent += static_cast<size_t>(w);
      }
    });
    size_t got = 0;
    uint8_t expect = 0;
    // Ends when every byte came, or when nothing more came for half a second (bytes lost).
    auto last_byte = std::chrono::steady_clock::now();
    while (got < total) {
      int b = gps_ring_get(p.v);
      if (b >= 0) {
        if (static_cast<uint8_t>(b) != expect) ++breaks;
        expect = static_cast<uint8_t>((b + 1) % 251);
        ++got;
        if ((got & 0xFF) == 0) {
          taken.store(got, std::memory_order_release);
          last_byte = std::chrono::steady_clock::now();
        }
        continue;
      }
      taken.store(got, std::memory_order_release);
      if (std::chrono::steady_clock::now() - last_byte > std::chrono::milliseconds(500)) break;
    }
    writer.join();
    lost += static_cast<double>(total - got);
  }
  state.counters["lost_bytes"] = lost;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
  state.counters["pattern_breaks"] = breaks;
}
BENCHMARK(BM_PtyReceiveIntoGpsRing)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// An open port with nothing arriving: the share of one core the process uses.
void BM_IdleOpenPortCpu(benchmark::State& state) {
  PtyProgram p;
  double share = 0;
  for (auto _ : state) {
    double cpu0 = process_cpu_seconds();
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    share = (process_cpu_seconds() - cpu0) / wall;
  }
  state.counters["cpu_percent_of_core"] = 100.0 * share;
}
BENCHMARK(BM_IdleOpenPortCpu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
