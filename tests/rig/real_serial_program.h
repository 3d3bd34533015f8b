// A program whose serial ports are real devices (pseudo-terminals in tests and benchmarks);
// the rest of its host is fake.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "host/posix_serial.h"
#include "rig/fakes.h"
#include "vestor.h"

// The presenter of such a program: the device readers wake it whenever a device opens, is let
// go or brings bytes, and a test waits on those wakes instead of polling against a time.
class WakingPresenter final : public Presenter {
 public:
  void present(const TextScreen&) override {}
  void wait_for_input(double seconds) override {
    if (on_wait) on_wait(seconds);
  }
  void wake() override {
    std::lock_guard<std::mutex> hold(lock_);
    ++wakes_;
    woken_.notify_all();
  }
  // Waits until `done` holds, looking again after each wake. The bound only turns an event
  // that never comes into a failure instead of a hang; it is no part of the timing.
  template <class F>
  bool wait_until(F done, double bound_seconds = 120.0) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int64_t>(bound_seconds * 1000));
    for (;;) {
      uint64_t seen = 0;
      {
        std::lock_guard<std::mutex> hold(lock_);
        seen = wakes_;
      }
      if (done()) return true;
      std::unique_lock<std::mutex> hold(lock_);
      if (!woken_.wait_until(hold, until, [&] { return wakes_ != seen; })) return done();
    }
  }
  // Called by each wait of the program (a test plays a peer here).
  std::function<void(double)> on_wait;

 private:
  std::mutex lock_;
  std::condition_variable woken_;
  uint64_t wakes_ = 0;
};

struct RealSerialProgram {
  // `retry_seconds`: how often a missing device is tried again.
  explicit RealSerialProgram(double retry_seconds = 1.0) : serial(presenter, retry_seconds) {}

  TextScreen screen;
  ScriptedKeyboard keys;
  FakeClock clock;
  WakingPresenter presenter;
  PosixSerialHost serial;
  Host host{screen, keys, clock, serial, presenter, ""};
  Vestor v{host};
};
