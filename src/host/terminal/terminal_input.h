// Input from the terminal for the keyboard and the waiting main loop: reads standard input
// without blocking into the key decoder, and waits on it together with a wake pipe that the
// serial readers and the signal handlers write to. Waiting never spins: once standard input
// has ended (or failed) it is no longer watched, and a wait then sleeps on the wake pipe.
#pragma once

#include <optional>

#include "host/key_event.h"
#include "host/terminal/key_decoder.h"

class TerminalInput {
 public:
  // Reads keys from `input_fd` (standard input by default).
  explicit TerminalInput(int input_fd = 0);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Reads what the input holds now, without waiting (looking at most once a millisecond), and
  // returns the next complete key.
  // Ctrl+C is not a key: it asks the program to stop (a break).
  std::optional<KeyEvent> poll_key();

  // Waits up to `seconds` for input, a wake or a stop; returns at once when a key is ready
  // or a stop is pending. Also returns when a pending Esc becomes a key of its own.
  void wait(double seconds);

  // Wakes a wait in progress; safe to call from any thread.
  void wake();

  bool stop_requested() const;
  void request_stop();
  // True once the input has ended or failed; no key can come any more.
  bool at_end() const { return at_end_; }

  KeyDecoder& decoder() { return decoder_; }
  int wake_fd() const { return wake_write_; }
  int input_fd() const { return input_fd_; }

 private:
  void read_available();
  void drain_wake();
  std::optional<KeyEvent> take_decoded();
  static double now();

  // Shortest time between two looks at standard input by poll_key.
  static constexpr double kLookInterval = 0.001;

  int input_fd_;
  int wake_read_ = -1;
  int wake_write_ = -1;
  bool at_end_ = false;
  double last_look_ = -1.0;
  bool stop_ = false;
  KeyDecoder decoder_;
  std::optional<KeyEvent> ready_;
};
