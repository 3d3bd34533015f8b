#include "host/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

uint32_t ticks_from_seconds_of_day(double seconds_of_day) {
  // The fraction is cut off: 3600 seconds are about 65543.3 ticks and give 65543.
  return static_cast<uint32_t>(seconds_of_day * kTicksPerSecond);
}

namespace {

LocalDateTime from_time(double seconds, bool local) {
  // Rounding down, not toward zero, keeps the fraction positive before the epoch: -0.25 becomes
  // second -1 and 75 hundredths.
  auto whole = static_cast<time_t>(std::floor(seconds));
  std::tm tm{};
  if (local) {
    localtime_r(&whole, &tm);
  } else {
    gmtime_r(&whole, &tm);
  }
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.hundredths = static_cast<int>((seconds - std::floor(seconds)) * 100.0);
  return t;
}

double seconds_of_day(const LocalDateTime& t) {
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

}  // namespace

int machine_utc_offset_hours(Clock& clock) {
  const double utc = std::floor(clock.wall_seconds());
  const LocalDateTime t = clock.local_time();
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // The local time read as if it were UTC, less the true UTC: the zone's offset east.
  const double east_seconds = static_cast<double>(timegm(&tm)) - utc;
  return static_cast<int>(std::lround(-east_seconds / 3600.0));
}

double RealClock::wall_seconds() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<double>(ms / 1000) + 0.001 * static_cast<double>(ms % 1000);
}

uint32_t RealClock::tick_count() { return ticks_from_seconds_of_day(seconds_of_day(local_time())); }

LocalDateTime RealClock::local_time() { return from_time(wall_seconds(), true); }

void RealClock::sleep_for(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double FakeClock::wall_seconds() { return std::floor(now_ * 1000.0) / 1000.0; }

uint32_t FakeClock::tick_count() { return ticks_from_seconds_of_day(seconds_of_day(local_time())); }

// The offset is added first and the sum split as UTC, so the host's time zone has no effect.
LocalDateTime FakeClock::local_time() { return from_time(now_ + utc_offset_, false); }

void FakeClock::sleep_for(double seconds) {
  if (seconds > 0) {
    now_ += seconds;
    slept_ += seconds;
  }
}
