/*
 * Turns stop signals into a flag that the main loop can poll, and lets the serial readers cut a
 * timed wait short. The constructor installs the handlers and the destructor puts the earlier ones
 * back.
 */
#include "host/line_mode_presenter.h"

#include <signal.h>

#include <atomic>
#include <chrono>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::atomic<bool> g_stop{false};
struct sigaction g_previous[3];

// A signal handler may not notify a condition variable, so this only sets the flag; the capped
// wait finds it.
void note_stop(int) { g_stop.store(true); }

// A stop signal is noticed within this, however long the wait asked for.
constexpr double kLongestWait = 0.05;

}  // namespace

LineModePresenter::LineModePresenter() {
  g_stop.store(false);
  struct sigaction action{};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &g_previous[i]);
}

LineModePresenter::~LineModePresenter() {
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

void LineModePresenter::wait_for_input(double seconds) {
  if (seconds > kLongestWait) seconds = kLongestWait;
  std::unique_lock<std::mutex> lock(mutex_);
  woken_.wait_for(lock, std::chrono::duration<double>(seconds),
                  [this] { return pending_ || g_stop.load(); });
  pending_ = false;
}

void LineModePresenter::wake() {
  {
    // Set under the mutex, so that a wake between the waiter's check and its sleep is not lost.
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = true;
  }
  woken_.notify_one();
}

bool LineModePresenter::stop_requested() { return g_stop.load(); }
