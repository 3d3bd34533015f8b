#include "console/timing.h"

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

uint32_t read_tick_count(Vestor& v) { return v.host.clock.tick_count(); }

double wall_clock_seconds(Vestor& v) { return v.host.clock.wall_seconds(); }
