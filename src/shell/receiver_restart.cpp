#include "shell/receiver_restart.h"

#include "console/prompt_line.h"
#include "console/seen_painting.h"
#include "console/timing.h"
#include "dispatch/frame_collector.h"
#include "nmea/nmea_collector.h"
#include "serial/uart.h"
#include "shell/screen_layout.h"
#include "vestor.h"

void restart_handling(Vestor& v) {
  paint_seen_fields(v);  // a pending counter table shows the time of the run before
  v.shell.run_start_time = wall_clock_seconds(v);
  if (!v.shell.menu_shown) clear_menu_area(v);
  repaint_screen(v);
  show_prompt_message(v, "RESTARTING RECEIVER");
  gps_ring_flush(v);
  // A frame or sentence cut short by the flush would take the first bytes after it.
  reset_frame_collector(v);
  reset_nmea_collector(v);
  delay_seconds(v, 1.0f);
}
