// The simulator in real time: a thread that runs the receiver's clock at `speed` times real
// time, writes its output to a descriptor when it is due and feeds it what it reads back. It
// sleeps until the next output is due or a command byte arrives; it never polls in a loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "sim/receiver_sim.h"

struct SimPump {
  SimPump() = default;
  SimPump(const SimPump&) = delete;
  SimPump& operator=(const SimPump&) = delete;
  ~SimPump();

  std::thread thread;
  int stop_pipe[2] = {-1, -1};
  int out_fd = -1;
  int in_fd = -1;  // -1 when nothing is read back
  std::function<void()> on_full;  // called when out_fd cannot take more bytes
  SimReceiver sim;
  std::atomic<uint64_t> bytes_written{0};
  std::atomic<uint64_t> bytes_dropped{0};
  std::atomic<uint64_t> bytes_read{0};
  std::atomic<bool> running{false};
};

// Starts the thread. `out_fd` may be non-blocking: output that finds it full is offered to
// `on_full` once and then dropped, as bytes on a line nobody listens to. Returns 0, or -1.
int start_sim_pump(SimPump& pump, const SimOptions& options, int out_fd, int in_fd,
                   std::function<void()> on_full = {});
// Stops and joins the thread; the descriptors stay open. Safe to call when not running.
void stop_sim_pump(SimPump& pump);
