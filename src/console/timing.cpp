#include "console/timing.h"

#include <algorithm>

#include "console/capture_position.h"
#include "vestor.h"

void delay_seconds(Vestor& v, float s) {
  Clock& clock = v.host.clock;
  double end = clock.wall_seconds() + static_cast<double>(s);
  for (double now = clock.wall_seconds(); now < end; now = clock.wall_seconds()) {
    present_screen(v);
    clock.sleep_for(end - now);
  }
}

void wait_between_messages(Vestor& v, float s) {
  // No delay (or none that is a number) waits for nothing: the clock is not read for it.
  if (!(s > 0.0f)) return;
  Clock& clock = v.host.clock;
  double now = clock.wall_seconds();
  const double end = now + static_cast<double>(s);
  if (!(now < end)) return;
  present_screen(v);
  for (; now < end; now = clock.wall_seconds()) {
    if (v.host.keyboard.key_waiting()) return;
    // Live bytes keep arriving while the loop waits: past half the ring the wait ends, so a
    // fast receiver never laps it.
    if (!v.shell.playback && v.serial.gps_ring.held() > GpsRing::kSize / 2) return;
    clock.sleep_for(std::min(end - now, kWaitSliceSeconds));
  }
}

uint32_t read_tick_count(Vestor& v) { return v.host.clock.tick_count(); }

double wall_clock_seconds(Vestor& v) { return v.host.clock.wall_seconds(); }
