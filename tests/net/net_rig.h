// A whole program whose RTCM port's slot may be a network source (with fast retries), in
// front of loop-back ports: the GPS port's sent bytes are read back from `devices`.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "host/net/network_serial_host.h"
#include "rig/rig.h"
#include "shell/main_loop.h"

struct NetRig {
  LoopbackSerial devices;
  NullPresenter waker;
  NetworkSerialHost net{devices, waker, 0.05, 0.4};
  Rig rig{net};

  // Runs main-loop passes, the fake clock moving 50 ms a pass so that corrections are not
  // held back by their pacing, until `done` or `seconds` of real time. True when done.
  bool run_until(const std::function<bool()>& done, double seconds = 10.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      bool busy = main_loop_pass(rig.v);
      rig.clock.advance(0.05);
      if (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool rtcm_answering() { return net.answering(PortSlot::Rtcm); }
  std::string notice() { return rig.row(42); }
};
