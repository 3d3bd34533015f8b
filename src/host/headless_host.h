// The platform for running without a terminal (the batch extraction): no keys, no serial
// devices, a display that shows nothing, and a clock whose waits take no time, so that a
// capture is played as fast as the machine reads it.
#pragma once

#include "host/host.h"

class NoKeyboard final : public Keyboard {
 public:
  bool key_waiting() override { return false; }
  KeyEvent read_key() override;  // Esc, so that anything asking ends
};

// The real time of day, moved on at once by a sleep: waiting takes no time, and a wait by the
// wall clock still comes to its end.
class NoWaitClock final : public Clock {
 public:
  double wall_seconds() override { return real_.wall_seconds() + slept_; }
  uint32_t tick_count() override { return real_.tick_count(); }
  LocalDateTime local_time() override { return real_.local_time(); }
  void sleep_for(double seconds) override {
    if (seconds > 0) slept_ += seconds;
  }

 private:
  RealClock real_;
  double slept_ = 0.0;
};

class NoSerial final : public SerialHost {
 public:
  void open(PortSlot, const std::string&, const LineSettings&, ByteSink) override {}
  void close(PortSlot) override {}
  bool send(PortSlot, uint8_t) override { return false; }
  bool answering(PortSlot) override { return false; }
};

class NoDisplay final : public Presenter {
 public:
  void present(const TextScreen&) override {}
  void wait_for_input(double) override {}
  void wake() override {}
};

// True when standard error is a terminal (a progress line is shown there then).
bool standard_error_is_terminal();
// The same for standard output.
bool standard_output_is_terminal();
