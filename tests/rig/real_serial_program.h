// A program whose serial ports are real devices (pseudo-terminals in tests and benchmarks);
// the rest of its host is fake.
#pragma once

#include "host/posix_serial.h"
#include "rig/fakes.h"
#include "vestor.h"

struct RealSerialProgram {
  // `retry_seconds`: how often a missing device is tried again.
  explicit RealSerialProgram(double retry_seconds = 1.0) : serial(presenter, retry_seconds) {}

  TextScreen screen;
  ScriptedKeyboard keys;
  FakeClock clock;
  NullPresenter presenter;
  PosixSerialHost serial;
  Host host{screen, keys, clock, serial, presenter, ""};
  Vestor v{host};
};
