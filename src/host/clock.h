// Time as the program needs it: a wall clock with milliseconds, the PC timer tick count
// (about 18.2 a second since local midnight), the local date and time, and sleeping.
#pragma once

#include <cstdint>

struct LocalDateTime {
  int year = 1980;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch plus milliseconds, as seconds + 0.001 x milliseconds.
  virtual double wall_seconds() = 0;
  // Timer ticks since local midnight; 1,573,040 ticks make a day.
  virtual uint32_t tick_count() = 0;
  virtual LocalDateTime local_time() = 0;
  // Sleeps (a fake clock just advances).
  virtual void sleep_for(double seconds) = 0;
};

constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

// Ticks since midnight for a time of day in seconds.
uint32_t ticks_from_seconds_of_day(double seconds_of_day);

// The machine's UTC offset in whole hours as the time dialog takes it: the hours added to local
// time to give UTC, so the negative of the zone's offset east of Greenwich, rounded (5 in New
// York in winter, -1 in Paris, -6 for 5 h 30 min east).
int machine_utc_offset_hours(Clock& clock);

class RealClock final : public Clock {
 public:
  double wall_seconds() override;
  uint32_t tick_count() override;
  LocalDateTime local_time() override;
  void sleep_for(double seconds) override;
};

// A clock for tests: starts at a fixed time and moves only when the program sleeps or the
// test advances it, so a wait of minutes takes no time at all.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double start_wall_seconds = 1.0e9, double utc_offset_seconds = 0.0)
      : now_(start_wall_seconds), utc_offset_(utc_offset_seconds) {}
  double wall_seconds() override;
  uint32_t tick_count() override;
  LocalDateTime local_time() override;
  void sleep_for(double seconds) override;
  void advance(double seconds) { now_ += seconds; }
  double slept() const { return slept_; }

 private:
  double now_;
  double utc_offset_;
  double slept_ = 0.0;
};
