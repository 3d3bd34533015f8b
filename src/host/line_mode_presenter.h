// The display of a program that runs without the full screen but on live ports (the
// time-to-first-fix test): nothing is shown, a wait for input ends when a serial byte arrives
// (the serial readers wake it), and SIGINT, SIGTERM and SIGHUP ask the program to stop, as
// Ctrl+C does on the full screen. The signals' previous handlers come back with its end.
#pragma once

#include <condition_variable>
#include <mutex>

#include "host/host.h"

class LineModePresenter final : public Presenter {
 public:
  LineModePresenter();
  ~LineModePresenter() override;
  LineModePresenter(const LineModePresenter&) = delete;
  LineModePresenter& operator=(const LineModePresenter&) = delete;

  void present(const TextScreen&) override {}
  void wait_for_input(double seconds) override;
  void wake() override;
  bool stop_requested() override;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool pending_ = false;  // a wake that no wait has taken yet
};
