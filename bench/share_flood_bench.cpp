// The console's answer to a key while share clients write to it as fast as they can: four
// clients flood a TCP share of the receiver's stream with bytes for the receiver
// (--share-commands), and a key is pressed every 5 ms. The time from the press to the main
// loop pass that took the key is reported at the 50th and 99th percentile and at its worst.
// The GPS port is a pseudo-terminal whose other end takes bytes at the pace of a 9600-baud
// line (pty:1), as a receiver does, or the rig's loop-back port that takes any number at once
// (pty:0); commands:0 is the same flood on a share that takes no commands, the plain reference.
// A rig benchmark: the main loop runs in this process with the rig's presenter, so the
// terminal's drawing is left out (the name and the label say so).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "host/key_map.h"
#include "host/posix_serial.h"
#include "host/net/posix_stream_share.h"
#include "net/peers.h"
#include "rig/rig.h"
#include "shell/main_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void BM_RigKeyResponseUnderShareFlood(benchmark::State& state) {
  state.SetLabel("rig: main loop in this process, no terminal drawn");
  const bool commands = state.range(0) != 0;
  const bool pty = state.range(1) != 0;
  constexpr int kClients = 4;
  constexpr int kKeys = 400;
  for (auto _ : state) {
    // The receiver's end of the line: reads what the GPS port sends, 96 bytes each 100 ms.
    int master = -1, slave = -1;
    char name[128] = {};
    if (pty && ::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    std::atomic<bool> line_stop{false};
    std::thread line;
    if (pty)
      line = std::thread([&] {
        uint8_t buffer[96];
        while (!line_stop.load()) {
          pollfd p{master, POLLIN, 0};
          if (::poll(&p, 1, 100) > 0) (void)!::read(master, buffer, sizeof buffer);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      });
    NullPresenter waker;
    PosixSerialHost devices(waker);
    LoopbackSerial loopback;
    Rig rig(pty ? static_cast<SerialHost&>(devices) : static_cast<SerialHost&>(loopback));
    PosixStreamShare share(rig.presenter, ShareUrl{ShareKind::Tcp, "127.0.0.1", 0}, commands);
    std::string error;
    if (!share.start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    rig.host.share = &share;
    std::vector<std::string> args{"-C1TB"};
    if (pty) args.push_back(std::string("--com1=") + name);
    if (commands) args.emplace_back("--share-commands");
    rig.start(args);
    rig.run();
    std::string where = share.where();
    auto port = static_cast<uint16_t>(std::stoi(where.substr(where.rfind(':') + 1)));

    std::atomic<bool> stop{false};
    std::vector<int> fds;
    std::vector<std::thread> flooders;
    for (int i = 0; i < kClients; ++i) {
      int fd = connect_local(port);
      fds.push_back(fd);
      flooders.emplace_back([fd, &stop] {
        const std::vector<uint8_t> chunk(4096, 'F');
        while (!stop.load() && send_all(fd, chunk)) {
        }
      });
    }
    // The flood under way before the first key.
    auto settle = Clock::now();
    while (seconds_since(settle) < 0.3) {
      main_loop_pass(rig.v);
      (void)rig.take_sent_gps();
    }

    const KeyEvent key = *key_from_name("F12");
    std::vector<double> response;
    for (int k = 0; k < kKeys; ++k) {
      rig.keys.push(key);
      auto pressed = Clock::now();
      while (rig.keys.queued() > 0) {
        main_loop_pass(rig.v);
        (void)rig.take_sent_gps();
      }
      response.push_back(seconds_since(pressed));
      auto gap = Clock::now();
      while (seconds_since(gap) < 0.005) {
        main_loop_pass(rig.v);
        (void)rig.take_sent_gps();
      }
    }
    stop.store(true);
    for (int fd : fds) ::shutdown(fd, SHUT_RDWR);
    for (std::thread& t : flooders) t.join();
    for (int fd : fds) ::close(fd);
    rig.host.share = nullptr;
    line_stop.store(true);
    if (pty) {
      ::close(slave);
      line.join();
      ::close(master);
    }

    std::sort(response.begin(), response.end());
    auto at = [&](double p) {
      return response[std::min(response.size() - 1, static_cast<size_t>(p * response.size()))];
    };
    state.counters["p50_ms"] = at(0.50) * 1000;
    state.counters["p99_ms"] = at(0.99) * 1000;
    state.counters["max_ms"] = response.back() * 1000;
  }
}
BENCHMARK(BM_RigKeyResponseUnderShareFlood)
    ->ArgNames({"commands", "pty"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
