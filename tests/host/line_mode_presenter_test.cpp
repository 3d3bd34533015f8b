// The display of the time-to-first-fix test: Ctrl+C and the other stop signals ask it to stop,
// the signals' previous handlers come back when it ends, and the serial readers' threads wake
// it while the main thread waits (run under ThreadSanitizer, a race shows here).
#include "host/line_mode_presenter.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

namespace {

void other_handler(int) {}

}  // namespace

TEST(LineModePresenter, StopSignalsAskItToStopAndTheirHandlersComeBack) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction mine{};
    mine.sa_handler = other_handler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before{};
    sigaction(signal_number, &mine, &before);
    {
      LineModePresenter presenter;
      EXPECT_FALSE(presenter.stop_requested());
      ::raise(signal_number);
      EXPECT_TRUE(presenter.stop_requested()) << signal_number;
    }
    struct sigaction now{};
    sigaction(signal_number, nullptr, &now);
    EXPECT_EQ(now.sa_handler, other_handler) << signal_number;
    sigaction(signal_number, &before, nullptr);
  }
}

TEST(LineModePresenter, ReadersWakeItWhileItWaits) {
  LineModePresenter presenter;
  std::thread reader([&presenter] {
    for (int i = 0; i < 200; ++i) presenter.wake();
  });
  for (int i = 0; i < 20; ++i) presenter.wait_for_input(0.001);
  reader.join();
  EXPECT_FALSE(presenter.stop_requested());
}
